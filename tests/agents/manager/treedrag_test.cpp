// Tree drags under ole32: the data object, the drop source, the drop-target base, drops that
// carry no tree of this program; and the rights probe of a directory.
#include <windows.h>
#include <gtest/gtest.h>
#include <ole2.h>

#include <cstdlib>
#include <string>

#include "agents/manager/accessres.h"
#include "agents/manager/accesstree.h"
#include "agents/manager/resourcetree.h"
#include "agents/manager/treedrag.h"
#include "testfiles.h"

namespace {

// Windows returns the same id for the same name throughout the session, so this matches any code
// that registers this exact string.
UINT TreeFormat() { return RegisterClipboardFormatA("Tarvik ResTree Copy"); }

// The defaults describe full content in global memory, with no target device and lindex -1 for the
// whole object. Each test varies just the part it is about.
FORMATETC Format(UINT cf, DWORD tymed = TYMED_HGLOBAL, DWORD aspect = DVASPECT_CONTENT) {
    FORMATETC f = {(CLIPFORMAT)cf, nullptr, aspect, -1, tymed};
    return f;
}

// A window with a drop target, for the base's registration.
HWND PlainWindow() {
    // STATIC is a system class, so no class needs registering, and the window is never shown.
    return CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                         GetModuleHandleA(nullptr), nullptr);
}

TEST(DataObject, DataObjectInterfacesAndFormats) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    HWND source = PlainWindow();
    FORMATETC tree = Format(TreeFormat());
    HRESULT hr = E_FAIL;
    // The constructor reports its outcome through hr. The object starts with a count of zero,
    // which is why the first AddRef below returns 1.
    CTreeDataObject* object = new CTreeDataObject(source, &tree, 1, &hr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(object->AddRef(), 1u);

    void* got = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IUnknown, &got), S_OK);
    EXPECT_EQ(got, static_cast<IDataObject*>(object));
    EXPECT_EQ(object->QueryInterface(IID_IDataObject, &got), S_OK);
    // Each of the two successful queries added a reference to the first one, making 3, so these
    // releases return 2 and then 1.
    EXPECT_EQ(object->Release(), 2u);
    EXPECT_EQ(object->Release(), 1u);
    // A non-null value goes in first, so the check shows that a failed query clears the pointer.
    got = object;
    EXPECT_EQ(object->QueryInterface(IID_IDropTarget, &got), E_NOINTERFACE);
    EXPECT_EQ(got, nullptr);

    const struct {
        const char* what;
        FORMATETC format;
        HRESULT result;
    } cases[] = {
        {"the tree format", tree, S_OK},
        {"with another medium too", Format(TreeFormat(), TYMED_HGLOBAL | TYMED_ISTREAM),
         DV_E_FORMATETC},
        {"in a stream", Format(TreeFormat(), TYMED_ISTREAM), DV_E_FORMATETC},
        {"as a thumbnail", Format(TreeFormat(), TYMED_HGLOBAL, DVASPECT_THUMBNAIL), DV_E_FORMATETC},
        {"as text", Format(CF_TEXT), DV_E_FORMATETC},
    };
    // Each case is copied because the calls take a non-const FORMATETC pointer, while the table is
    // const.
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(object->QueryGetData(&c.format), c.result);
        STGMEDIUM medium = {};
        EXPECT_EQ(object->GetData(&c.format, &medium), c.result);
        // A refused format leaves no medium to look into or free.
        if (c.result != S_OK) continue;
        EXPECT_EQ(medium.tymed, (DWORD)TYMED_HGLOBAL);
        // With no pUnkForRelease the receiver owns the memory, and ReleaseStgMedium below frees
        // it.
        EXPECT_EQ(medium.pUnkForRelease, nullptr);
        // GlobalSize may round the block up, so the size is checked as a minimum. The data itself
        // is the source window's handle.
        ASSERT_GE(GlobalSize(medium.hGlobal), sizeof(HWND));
        HWND* data = static_cast<HWND*>(GlobalLock(medium.hGlobal));
        EXPECT_EQ(*data, source);
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
    }

    IEnumFORMATETC* formats = nullptr;
    ASSERT_EQ(object->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    FORMATETC listed[2] = {};
    ULONG fetched = 0;
    // Two formats are asked for and one exists, so Next fills one, sets fetched to 1 and returns
    // S_FALSE.
    EXPECT_EQ(formats->Next(2, listed, &fetched), S_FALSE);
    ASSERT_EQ(fetched, 1u);
    EXPECT_EQ(listed[0].cfFormat, tree.cfFormat);
    EXPECT_EQ(listed[0].ptd, nullptr);
    EXPECT_EQ(listed[0].dwAspect, (DWORD)DVASPECT_CONTENT);
    EXPECT_EQ(listed[0].lindex, -1);
    EXPECT_EQ(listed[0].tymed, (DWORD)TYMED_HGLOBAL);
    formats->Release();
    // The pointer is only a non-null marker to show that the refusal clears it. It is never used
    // as an enumerator.
    formats = reinterpret_cast<IEnumFORMATETC*>(object);
    EXPECT_EQ(object->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
    EXPECT_EQ(formats, nullptr);

    // The fixed answers.
    STGMEDIUM medium = {};
    EXPECT_EQ(object->GetDataHere(&tree, &medium), E_NOTIMPL);
    EXPECT_EQ(object->SetData(&tree, &medium, FALSE), E_NOTIMPL);
    FORMATETC canonical = tree;
    // Another marker: even when it is not implemented, the call has to set ptd to null, so that a
    // caller does not free a stray pointer.
    canonical.ptd = reinterpret_cast<DVTARGETDEVICE*>(object);
    EXPECT_EQ(object->GetCanonicalFormatEtc(&tree, &canonical), E_NOTIMPL);
    EXPECT_EQ(canonical.ptd, nullptr);
    DWORD connection = 0;
    EXPECT_EQ(object->DAdvise(&tree, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(object->DUnadvise(0), OLE_E_ADVISENOTSUPPORTED);
    IEnumSTATDATA* advises = nullptr;
    EXPECT_EQ(object->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED);

    // Through ole32's clipboard, which asks it as any receiver does.
    ASSERT_EQ(OleSetClipboard(object), S_OK);
    // OleGetClipboard hands out ole32's own data object, so the calls below test the object
    // through that wrapper.
    IDataObject* pasted = nullptr;
    ASSERT_EQ(OleGetClipboard(&pasted), S_OK);
    EXPECT_EQ(pasted->QueryGetData(&tree), S_OK);
    STGMEDIUM copy = {};
    ASSERT_EQ(pasted->GetData(&tree, &copy), S_OK);
    HWND* data = static_cast<HWND*>(GlobalLock(copy.hGlobal));
    EXPECT_EQ(*data, source);
    GlobalUnlock(copy.hGlobal);
    ReleaseStgMedium(&copy);
    pasted->Release();
    // Emptying the clipboard gives up ole32's reference. Without it the last Release would not
    // return 0.
    EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
    EXPECT_EQ(object->Release(), 0u);
    DestroyWindow(source);
    OleUninitialize();
}

TEST(DataObject, DataObjectDropSourceContinuesDropsOrCancels) {
    CTreeDropSource* source = new CTreeDropSource;
    source->AddRef();
    void* got = nullptr;
    EXPECT_EQ(source->QueryInterface(IID_IDropSource, &got), S_OK);
    // This gives back the reference the successful query added. The refused query adds none, so
    // the final Release reaches 0.
    source->Release();
    EXPECT_EQ(source->QueryInterface(IID_IDataObject, &got), E_NOINTERFACE);
    const struct {
        BOOL escape;
        DWORD keys;
        HRESULT result;
    } cases[] = {
        {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
        {TRUE, 0, DRAGDROP_S_CANCEL},
        {FALSE, MK_LBUTTON, S_OK},
        {FALSE, MK_LBUTTON | MK_CONTROL, S_OK},
        {FALSE, 0, DRAGDROP_S_DROP},
        {FALSE, MK_RBUTTON, DRAGDROP_S_DROP},
    };
    // Escape wins over the buttons. Otherwise the drag goes on while the left button is down,
    // whatever else is held, and drops once it is up, even if the right button is down.
    for (const auto& c : cases)
        EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.result)
            << c.escape << " " << c.keys;
    EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
    EXPECT_EQ(source->Release(), 0u);
}

TEST(DataObject, DataObjectDropTargetBaseAcceptsOfferedFormatsOnly) {
    // Both registering a drop target and using the OLE clipboard need OleInitialize on this
    // thread, not just CoInitialize.
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    HWND window = PlainWindow();
    FORMATETC tree = Format(TreeFormat()), text = Format(CF_TEXT);
    CTreeDropTarget* target = new CTreeDropTarget;
    target->AddRef();
    // The target keeps the window and the list of formats it accepts, here the tree format alone.
    ASSERT_TRUE(target->RegisterTarget(window, &tree, 1));
    EXPECT_EQ(target->GetTargetWindow(), window);
    CTreeDropTarget* second = new CTreeDropTarget;
    second->AddRef();
    EXPECT_FALSE(second->RegisterTarget(window, &tree, 1)) << "one target per window";
    EXPECT_EQ(second->GetTargetWindow(), nullptr);
    // The count of 0 shows that the failed attempt gave back every reference it took on the
    // object.
    EXPECT_EQ(second->Release(), 0u) << "a refused registration keeps no lock";

    HRESULT hr;
    CTreeDataObject* ours = new CTreeDataObject(window, &tree, 1, &hr);
    CTreeDataObject* theirs = new CTreeDataObject(window, &text, 1, &hr);
    ours->AddRef();
    theirs->AddRef();
    POINTL pt = {0, 0};
    // With both effects allowed, a plain drag moves and Ctrl copies. When the source allows
    // copying alone, a plain drag copies. Data without the tree format gets no effect.
    const struct {
        IDataObject* data;
        DWORD keys, allowed, effect;
    } cases[] = {
        {ours, 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
        {ours, MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
        {ours, 0, DROPEFFECT_COPY, DROPEFFECT_COPY},
        {theirs, 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_NONE},
    };
    for (const auto& c : cases) {
        // The effect goes in as what the source allows and comes out as what the target chose, so
        // it is reset before each call.
        DWORD effect = c.allowed;
        EXPECT_EQ(target->DragEnter(c.data, c.keys, pt, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        effect = c.allowed;
        EXPECT_EQ(target->DragOver(c.keys, pt, &effect), S_OK);
        EXPECT_EQ(effect, c.effect);
        EXPECT_EQ(target->DragLeave(), S_OK);
        effect = c.allowed;
        EXPECT_EQ(target->Drop(c.data, c.keys, pt, &effect), S_OK);
        EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE) << "the base drops nothing";
    }
    ours->Release();
    theirs->Release();
    // Revoking comes before the window is destroyed, since the registration belongs to the window.
    // It also drops the references behind it, so the last Release returns 0.
    target->RevokeTarget();
    EXPECT_EQ(target->GetTargetWindow(), nullptr);
    EXPECT_EQ(target->Release(), 0u) << "revoking unlocked it";
    DestroyWindow(window);
    OleUninitialize();
}

// The access tree's drop with data that names no resource tree of this program.
TEST(DataObject, DataObjectDropOfAForeignHandleOrFormatChangesNothing) {
    ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
    ASSERT_TRUE(PcTree_Register(GetModuleHandleA(nullptr)));
    CString root = TestRoot("ForeignDrop");
    // A tree left by an earlier process with the same id would add classes or resources to this
    // one.
    DeleteTree(root);
    // The access tree reads its classes from root, so the class must exist before CAccessTree is
    // constructed.
    SetDefault(root + "\\Access\\properties\\[rw]", "Read and write");
    CWnd page;
    ASSERT_TRUE(page.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 900, 400, nullptr, nullptr));
    // This window has the right class but no resource tree object of the program behind it, so
    // checking the class name alone would not be enough to reject it.
    HWND plainTree = CreateWindowA(PCTREE_CLASS, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 400,
                                   page.m_hWnd, (HMENU)1, GetModuleHandleA(nullptr), nullptr);
    CreateWindowA(PCTREE_CLASS, "", WS_CHILD | WS_VISIBLE, 450, 0, 400, 400, page.m_hWnd,
                  (HMENU)IDC_ACCESS_TREE, GetModuleHandleA(nullptr), nullptr);
    CResourceList drives;
    CAccessTree* access = new CAccessTree(&page, IDC_ACCESS_TREE, &drives, root);
    HPCNODE rw = access->GetClassNode("[rw]");
    ASSERT_TRUE(rw);
    // Give the plain tree a selected node, as a resource tree would have.
    LPPCNODEDEF defs = PCC_NODEDEFALLOC(plainTree, 1);
    PCC_NODEDEFSETTEXT(plainTree, defs, 0, "C:\\", -1);
    // No object stands behind this user data. A drop that took it for a pointer would read memory
    // that is not there.
    defs[0].dwUserData = 0x12345678;
    PCT_ADDCHILDREN(plainTree, nullptr, defs, 1);
    PCC_NODEDEFFREE(plainTree, defs);
    // The click goes to the first row, to give the tree a selection. The assertion below makes
    // sure it worked, or the drop would be refused merely for having nothing to copy.
    PCC_CONVERTPOINTTONOTIF(plainTree, 100, 5);
    SendMessageA(plainTree, WM_LBUTTONDOWN, 0, MAKELPARAM(100, 5));
    SendMessageA(plainTree, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));
    ASSERT_EQ(PCC_GETSELECTIONCOUNT(plainTree), 1);

    // A point on the class, in screen coordinates.
    POINT at = {-1, -1};
    // Row heights depend on the font, so the class is searched for downwards at x 200, in steps of
    // 4 from y 2. If no row matches, at.y stays -1 and the assertion fails.
    for (int y = 2; y < 400; y += 4)
        if (access->ConvertPointToNotif(200, y) && access->NotifGetNode() == rw) {
            at = {200, y};
            break;
        }
    ASSERT_GE(at.y, 0);
    POINT screen = at;
    // IDropTarget takes screen coordinates, while DropSelection below takes the client point in
    // at, so both are kept.
    access->ClientToScreen(&screen);
    POINTL pt = {screen.x, screen.y};

    FORMATETC tree = Format(TreeFormat()), text = Format(CF_TEXT);
    HRESULT hr;
    // The handles are a tree of the same class, the page, the access tree itself, the desktop, a
    // made-up number and null.
    for (HWND foreign : {plainTree, page.m_hWnd, access->m_hWnd, GetDesktopWindow(),
                         (HWND)(UINT_PTR)0x7FF0, (HWND) nullptr}) {
        SCOPED_TRACE((UINT_PTR)foreign);
        EXPECT_FALSE(access->DropSelection(foreign, at));
        for (FORMATETC* format : {&tree, &text}) {
            CTreeDataObject* data = new CTreeDataObject(foreign, format, 1, &hr);
            data->AddRef();
            // CAccessTree is itself the drop target, so the calls go straight to its IDropTarget
            // side without a real drag.
            IDropTarget* target = access;
            DWORD effect = DROPEFFECT_COPY;
            EXPECT_EQ(target->DragEnter(data, MK_LBUTTON, pt, &effect), S_OK);
            // DragEnter judges by format alone, so a foreign handle in the tree format still shows
            // a copy. It is Drop that looks at the handle and ends with no effect.
            EXPECT_EQ(effect, format == &tree ? (DWORD)DROPEFFECT_COPY : (DWORD)DROPEFFECT_NONE);
            effect = DROPEFFECT_COPY;
            EXPECT_EQ(target->Drop(data, 0, pt, &effect), S_OK);
            EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
            data->Release();
        }
    }
    // No resource was added under the class, and the plain tree's node was not grayed as if it had
    // been assigned.
    EXPECT_EQ(access->GetFirstChild(rw), nullptr);
    EXPECT_FALSE(PCC_ISNODEGRAYED(plainTree, PCT_GETROOTNODE(plainTree)));
    page.DestroyWindow();
    DeleteTree(root);
    OleUninitialize();
}

std::string CurrentDirectories() {
    char dir[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, dir);
    std::string all = dir;
    // Windows keeps the current directory of each drive in hidden variables such as "=C:".
    // Comparing them shows a change on another drive that GetCurrentDirectoryA would miss. An
    // unset one counts as empty.
    for (const char* drive : {"=C:", "=Z:"}) {
        char value[MAX_PATH] = "";
        GetEnvironmentVariableA(drive, value, MAX_PATH);
        all += std::string("|") + value;
    }
    return all;
}

// Subdirectories count too. The path needs its closing backslash, and a directory that can't be
// searched gives 0.
int FileCount(const CString& dir) {
    int count = 0;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(dir + "*", &fd);
    if (h == INVALID_HANDLE_VALUE) return 0;
    do {
        if (lstrcmpA(fd.cFileName, ".") && lstrcmpA(fd.cFileName, "..")) ++count;
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return count;
}

WORD RightsOf(LPCSTR path) {
    CResourceObject object;
    object.SetPath(path);
    WORD rights = object.GetRights();
    // Checked on the same object after GetRights, so the stored rights must agree with the ones
    // just returned.
    EXPECT_EQ(object.GetMeasuredRights(), rights);
    return rights;
}

TEST(Rights, RightsOfWritableMissingAndForeignPaths) {
    TempDir dir;
    // One known file makes the later count of 1 meaningful: a leftover probe file would make it 2,
    // and a deleted one 0.
    WriteBytes(dir / "kept.txt", "x");
    std::string before = CurrentDirectories();
    EXPECT_EQ(RightsOf(dir.Path()), kRightsReadWrite);
    // The same directory without its closing backslash must give the same rights.
    CString noSlash = dir.Path().Left(dir.Path().GetLength() - 1);
    EXPECT_EQ(RightsOf(noSlash), kRightsReadWrite);
    EXPECT_EQ(FileCount(dir.Path()), 1) << "the probe left nothing";
    EXPECT_EQ(CurrentDirectories(), before) << "no current drive or directory changed";
    EXPECT_EQ(RightsOf(dir / "missing\\"), kRightsNone);
    EXPECT_EQ(RightsOf(dir / "kept.txt\\"), kRightsNone) << "a file is no directory";
    EXPECT_EQ(RightsOf(""), kRightsNone);
    EXPECT_EQ(RightsOf("relative\\"), kRightsNone);
    // The first letter from Z down to D with no drive behind it is tested. If all of them are in
    // use, this check is left out.
    for (char letter = 'Z'; letter > 'C'; --letter) {
        CString drive = CString(letter) + ":\\";
        if (GetDriveTypeA(drive) == DRIVE_NO_ROOT_DIR) {
            EXPECT_EQ(RightsOf(drive), kRightsNone) << (LPCSTR)drive;
            break;
        }
    }
    EXPECT_EQ(CurrentDirectories(), before);
}

// A directory that nobody may write into, made by the test run (see CMakeLists.txt) where the
// file system allows it.
TEST(Rights, RightsOfAReadOnlyDirectory) {
    const char* unixPath = std::getenv("NAVORA_READONLY_DIR");
    if (!unixPath || !*unixPath) GTEST_SKIP() << "no read-only directory was made for this run";
    // The Unix path is reached through drive Z:, so "/tmp/ro" becomes "Z:\\tmp\\ro\\".
    CString dir = CString("Z:") + unixPath;
    dir.Replace("/", "\\");
    if (dir.Right(1) != "\\") dir += '\\';
    ASSERT_NE(GetFileAttributesA(dir), INVALID_FILE_ATTRIBUTES);
    // A trial file shows whether the directory really refuses writing, which permission bits alone
    // may not ensure. If it is created, closing the handle deletes it and the test is skipped.
    HANDLE h = CreateFileA(dir + "writable.tmp", GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        GTEST_SKIP() << "the file system let the directory stay writable";
    }
    // Counted after the trial, so the comparison below covers the rights probe alone.
    int files = FileCount(dir);
    std::string before = CurrentDirectories();
    EXPECT_EQ(RightsOf(dir), kRightsRead);
    EXPECT_EQ(FileCount(dir), files);
    EXPECT_EQ(CurrentDirectories(), before);
}

}  // namespace

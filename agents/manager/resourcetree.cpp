// The resource tree: drives and directories read from the disk, their rights, opening on
// request, Refresh and the start of a drag.
#include "agents/manager/resourcetree.h"

#include "agents/common/drivetype.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/accessres.h"
#include "agents/manager/accesstree.h"
#include "agents/manager/treedrag.h"

// Shows the drives and directories of the disk as tree nodes over a list of CResourceObject. The
// constructor attaches the control, makes the root and runs Populate, which builds the drive list
// if it is empty and turns it into nodes. Node and object point at each other: dwUserData holds
// the object, m_hResourceNode the node. An open request ends in OpenNode, which reads a directory
// into its children list and then makes nodes from that list. Refresh makes the drive nodes again
// and discards the lists below the drives.
IMPLEMENT_DYNAMIC(CResourceTree, CTarvikTree)

namespace {

// An empty removable drive answers "not ready" without asking the user for a disk.
class CQuietDrives {
  public:
    // SetErrorMode acts on the whole process, so the former mode is kept and put back when the
    // scope ends, on an early return too.
    CQuietDrives() : m_nOldMode(SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
    ~CQuietDrives() { SetErrorMode(m_nOldMode); }

  private:
    UINT m_nOldMode;
};

// A directory that a DOS listing with the subdirectory attribute shows: not "." or "..", not
// hidden or system.
BOOL ResourceTree_IsListedDirectory(const WIN32_FIND_DATAA& fd) {
    if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return FALSE;
    if (fd.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) return FALSE;
    return lstrcmpA(fd.cFileName, ".") != 0 && lstrcmpA(fd.cFileName, "..") != 0;
}

}  // namespace

CResourceTree::CResourceTree(CWnd* pPage, UINT nID, CResourceList* pDrives) : m_pDrives(pDrives) {
    if (!AttachControl(pPage, nID)) return;
    CreateRoot("my resources");
    Populate();
}

CResourceTree::~CResourceTree() = default;

// FromHandlePermanent looks up existing window objects without making a temporary one, and the
// class check makes the cast below valid.
CResourceTree* CResourceTree::FromTreeWindow(HWND hWnd) {
    CWnd* pWnd = hWnd ? CWnd::FromHandlePermanent(hWnd) : nullptr;
    if (!pWnd || !pWnd->IsKindOf(RUNTIME_CLASS(CResourceTree))) return nullptr;
    return static_cast<CResourceTree*>(pWnd);
}

BOOL CResourceTree::InitTree() {
    if (!CTarvikTree::InitTree()) return FALSE;
    // The order follows the two low rights bits: 0 none, 1 read, 2 write, 3 both. GetRightsPicture
    // adds those bits to the first kept number, so the four numbers must be consecutive: rights of
    // 3 give m_nRightsPicture + 3.
    static const UINT ids[4] = {IDB_RIGHTS_NONE, IDB_RIGHTS_READ, IDB_RIGHTS_WRITE,
                                IDB_RIGHTS_READWRITE};
    int kept[4];
    for (int i = 0; i < 4; ++i) {
        m_bmRights[i].LoadBitmap(ids[i]);
        kept[i] = KeptNumber(BitmapDefSetBitmap(6 + i, m_bmRights[i]));
    }
    m_nRightsPicture = kept[0];
    return TRUE;
}

void CResourceTree::Populate() {
    if (!m_pDrives) return;
    // A list that is already filled is reused, so a later tree over it finds the same objects with
    // the subdirectories they hold.
    if (m_pDrives->IsEmpty()) BuildDriveList();
    FillDrives();
}

void CResourceTree::BuildDriveList() {
    CQuietDrives quiet;
    DWORD mask = GetLogicalDrives();
    for (int drive = 0; drive < 26; ++drive) {
        // Bit 0 stands for A, bit 1 for B and so on: a mask of 0xC passes for drives 2 and 3,
        // which gives the roots "C:\" and "D:\".
        if (!(mask & (1u << drive))) continue;
        UINT type = GetDriveTypeEx(drive);
        if (type == DRIVE_NO_ROOT_DIR) continue;  // a letter with nothing behind it
        char root[] = "A:\\";
        root[0] = (char)('A' + drive);
        char label[MAX_PATH + 1] = "";
        // A drive that cannot be queried still gets an object, named from an empty label and its
        // letter.
        if (!GetVolumeInformationA(root, label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                                   0))
            label[0] = 0;
        CResourceObject* object = new CResourceObject;
        object->m_nPicture = (short)GetDrivePicture(type);
        object->SetPath(root);
        object->m_strName = DriveResourceName(label, root[0]);
        m_pDrives->AddTail(object);
    }
}

// strPath must end in a backslash, because the pattern is appended as it is. The search ends at
// the first listed directory; a directory that cannot be read counts as having none.
BOOL CResourceTree::HasSubdirectory(const CString& strPath) {
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(strPath + "*.*", &fd);
    if (find == INVALID_HANDLE_VALUE) return FALSE;
    BOOL found = FALSE;
    do {
        found = ResourceTree_IsListedDirectory(fd);
    } while (!found && FindNextFileA(find, &fd));
    FindClose(find);
    return found;
}

void CResourceTree::FillDrives() {
    if (!m_pDrives || m_pDrives->IsEmpty()) return;
    HPCNODE root = GetRootNode();
    int count = m_pDrives->GetCount();
    LPPCNODEDEF defs = NodeDefAlloc(count);
    if (!defs) return;
    CQuietDrives quiet;
    int i = 0;
    // i runs beside the list position, so definition i belongs to the i-th object. The loop that
    // hands back the node handles relies on the same order.
    for (POSITION pos = m_pDrives->GetHeadPosition(); pos; ++i) {
        CResourceObject* object = m_pDrives->GetNextObject(pos);
        NodeDefSetText(defs, i, object->m_strName);
        if (HasSubdirectory(object->GetPath())) NodeDefSetMicro(defs, i, kMicroExpand);
        NodeDefSetBitmap(defs, i, 0, GetRightsPicture(object->GetRights()));
        NodeDefSetBitmap(defs, i, 1, object->m_nPicture);
        defs[i].dwUserData = (DWORD)(DWORD_PTR)object;
    }
    // Zero means success. The handles are read from the definitions, so this has to happen before
    // NodeDefFree.
    if (AddChildren(root, defs, count) == 0) {
        i = 0;
        for (POSITION pos = m_pDrives->GetHeadPosition(); pos; ++i)
            m_pDrives->GetNextObject(pos)->m_hResourceNode = defs[i].hNode;
    }
    NodeDefFree(defs);
}

void CResourceTree::Refresh() {
    if (!m_pDrives) return;
    HPCNODE root = GetRootNode();
    // The drive objects stay and get new nodes. The old nodes go first, since those below the
    // drives point to the directory objects deleted further down.
    if (root) DeleteChildren(root);
    FillDrives();
    for (POSITION pos = m_pDrives->GetHeadPosition(); pos;) {
        CResourceObject* drive = m_pDrives->GetNextObject(pos);
        if (!drive->m_pChildren) continue;
        // Access nodes dropped from these directories keep their paths, as if read from the file.
        CAccessTree::ForgetResources(drive->m_pChildren);
        drive->m_pChildren->DeleteAll();
        delete drive->m_pChildren;
        // A null list is what makes OpenNode read the directory again.
        drive->m_pChildren = nullptr;
    }
}

// The caller must pass an object whose list is null, or the names would be added twice. The list
// is made at the first directory found, so without one it stays null.
void CResourceTree::ReadChildren(CResourceObject* pObject, int nFolderPicture) {
    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA(pObject->GetPath() + "*.*", &fd);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (!ResourceTree_IsListedDirectory(fd)) continue;
        CResourceObject* child = new CResourceObject;
        child->m_strName = fd.cFileName;
        // The closing backslash makes the path ready for the next search: "C:\" and "DOCS" give
        // "C:\DOCS\".
        child->SetPath(pObject->GetPath() + fd.cFileName + "\\");
        child->m_nPicture = (short)nFolderPicture;
        if (!pObject->m_pChildren) pObject->m_pChildren = new CResourceList;
        pObject->m_pChildren->AddSorted(child);
    } while (FindNextFileA(find, &fd));
    FindClose(find);
}

// Having no children counts as success; FALSE means that the definitions or the nodes could not be
// made.
BOOL CResourceTree::AddChildNodes(HPCNODE hNode, CResourceObject* pObject) {
    CResourceList* children = pObject->m_pChildren;
    if (!children || children->IsEmpty()) return TRUE;
    int count = children->GetCount();
    LPPCNODEDEF defs = NodeDefAlloc(count);
    if (!defs) return FALSE;
    int i = 0;
    for (POSITION pos = children->GetHeadPosition(); pos; ++i) {
        CResourceObject* child = children->GetNextObject(pos);
        NodeDefSetText(defs, i, child->m_strName);
        if (HasSubdirectory(child->GetPath())) NodeDefSetMicro(defs, i, kMicroExpand);
        NodeDefSetBitmap(defs, i, 0, GetRightsPicture(child->GetRights()));
        NodeDefSetBitmap(defs, i, 1, GetPicture(kPicFolder));
        defs[i].dwUserData = (DWORD)(DWORD_PTR)child;
    }
    BOOL ok = AddChildren(hNode, defs, count) == 0;
    if (ok) {
        i = 0;
        for (POSITION pos = children->GetHeadPosition(); pos; ++i)
            children->GetNextObject(pos)->m_hResourceNode = defs[i].hNode;
    }
    NodeDefFree(defs);
    return ok;
}

void CResourceTree::OpenNode() {
    HPCNODE node = NotifGetNode();
    if (!node || node == GetRootNode()) return;
    CResourceObject* object = GetNodeObject(node);
    // A negative micro number means the node has no expand button, so there is nothing to open.
    if (!object || GetNodeMicro(node) < 0) {
        MessageBeep(0);
        return;
    }
    if (NotifIsNodeOpened()) {
        ShowChildren(node, FALSE);
        return;
    }
    // A closed node keeps its child nodes, so they need only be shown again.
    if (GetFirstChild(node)) {
        ShowChildren(node, TRUE);
        return;
    }
    // First opening, or a node of a page made again over subdirectories read before: the
    // cached list is shown without reading the disk again.
    CWaitCapture wait;
    CQuietDrives quiet;
    if (!object->m_pChildren) ReadChildren(object, GetPicture(kPicFolder));
    AddChildNodes(node, object);
}

void CResourceTree::BeginDrag() {
    HPCNODE node = NotifGetNode();
    if (!node || node == GetRootNode()) return;
    CResourceObject* object = GetNodeObject(node);
    if (!object || object->m_hAccessNode || object->GetMeasuredRights() == kRightsNone) return;
    HRESULT hr = S_OK;
    CTreeDataObject* data = new CTreeDataObject(m_hWnd, &m_formatEtc, 1, &hr);
    // The references taken here keep both objects alive through DoDragDrop, which returns when the
    // drag is over; the Release calls then give them up.
    data->AddRef();
    CTreeDropSource* source = new CTreeDropSource;
    source->AddRef();
    DWORD effect = DROPEFFECT_NONE;
    DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
    data->Release();
    source->Release();
}

LRESULT CResourceTree::OnOpenRequest() {
    OpenNode();
    return 0;
}

LRESULT CResourceTree::OnDragStart() {
    BeginDrag();
    return 0;
}

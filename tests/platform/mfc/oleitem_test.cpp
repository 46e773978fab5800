// OLE container documents and their items, with an embeddable object of the test's own that
// keeps a text in its storage: making, showing, saving in a compound file or an archive,
// loading, deleting, and classes that cannot be made.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docview_fixture.h"
#include "platform/mfc/coleclientitem.h"
#include "platform/mfc/coledocument.h"

namespace {

// {9B4F2E61-3C7A-4D15-8E2B-61A0C4D7F352}
const CLSID kTextClsid = {
    0x9b4f2e61, 0x3c7a, 0x4d15, {0x8e, 0x2b, 0x61, 0xa0, 0xc4, 0xd7, 0xf3, 0x52}};
// Registered nowhere.
const CLSID kMissingClsid = {
    0x9b4f2e62, 0x3c7a, 0x4d15, {0x8e, 0x2b, 0x61, 0xa0, 0xc4, 0xd7, 0xf3, 0x52}};

// An embeddable object whose data is one text, in the stream "Text" of its storage.
class TextObject : public IOleObject, public IPersistStorage {
  public:
    // The objects that exist now: the constructor adds one and the destructor takes it out.
    // ObjectOf searches this list, and an empty list at the end of a test shows that no reference
    // leaked.
    static std::vector<TextObject*> live;
    std::wstring text;
    // The verbs in the order they arrived.
    std::vector<LONG> verbs;
    HWND verbWindow = nullptr;
    std::wstring hostApp, hostDoc;
    IOleClientSite* site = nullptr;
    IAdviseSink* sink = nullptr;
    // Counts the calls of Close, so a test can tell that closing one document left the other's
    // object alone.
    int closes = 0;

    TextObject() { live.push_back(this); }
    virtual ~TextObject() {
        for (auto it = live.begin(); it != live.end(); ++it)
            if (*it == this) {
                // Erasing makes the iterator invalid, so the loop has to stop here.
                live.erase(it);
                break;
            }
        if (site) site->Release();
        if (sink) sink->Release();
    }

    // Both bases derive from IUnknown, so each answer needs a cast to one of them. IUnknown goes
    // out as the IOleObject pointer every time, because COM compares identities by that pointer.
    // ObjectOf relies on the same cast.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleObject))
            *ppv = static_cast<IOleObject*>(this);
        else if (IsEqualIID(riid, IID_IPersistStorage) || IsEqualIID(riid, IID_IPersist))
            *ppv = static_cast<IPersistStorage*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override {
        // The count is copied first, since the member is gone once the object has deleted itself.
        ULONG n = --refs;
        if (!n) delete this;
        return n;
    }

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* pSite) override {
        // The old site's reference goes before the new one is stored. A null site just drops the
        // old one.
        if (site) site->Release();
        site = pSite;
        if (site) site->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** ppSite) override {
        *ppSite = site;
        // The caller gets a reference of its own; with no site set it gets null and still S_OK.
        if (site) site->AddRef();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR app, LPCOLESTR doc) override {
        hostApp = app ? app : L"";
        hostDoc = doc ? doc : L"";
        return S_OK;
    }
    // Counts the call and tells the sink, but lets go of nothing. The site and the sink stay held
    // until they are replaced, taken away or the object dies.
    HRESULT STDMETHODCALLTYPE Close(DWORD) override {
        ++closes;
        if (sink) sink->OnClose();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject**) override { return E_NOTIMPL; }
    // Opens no window: it notes the verb and the window it was given, then makes the two calls a
    // real server would make. OnShowWindow tells the container that the object is open, and
    // OnViewChange that its picture changed. The first test expects the item's open state and the
    // document's modified flag after them.
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* pSite, LONG, HWND hwnd,
                                     LPCRECT) override {
        verbs.push_back(verb);
        verbWindow = hwnd;
        if (pSite) pSite->OnShowWindow(TRUE);
        if (sink) sink->OnViewChange(DVASPECT_CONTENT, -1);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB**) override { return OLEOBJ_E_NOVERBS; }
    HRESULT STDMETHODCALLTYPE Update() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE IsUpToDate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* pClsid) override {
        *pClsid = kTextClsid;
        return S_OK;
    }
    // This code sends the caller to the registry for the type's name, so the string pointer is
    // left untouched.
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR*) override { return OLE_S_USEREG; }
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD, SIZEL*) override { return E_NOTIMPL; }
    // Holds one sink at a time and hands out the fixed connection number 1. A second Advise
    // replaces the first, and Unadvise therefore ignores the number it gets.
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink* pSink, DWORD* pConnection) override {
        if (sink) sink->Release();
        sink = pSink;
        sink->AddRef();
        *pConnection = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override {
        if (sink) sink->Release();
        sink = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* pStatus) override {
        *pStatus = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

    // IPersistStorage
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* pClsid) override {
        *pClsid = kTextClsid;
        return S_OK;
    }
    // For IsDirty, S_OK means changed and S_FALSE unchanged. The tests write to the text member
    // directly, which sets no flag, so the object reports itself changed each time and a container
    // that asks will save it.
    HRESULT STDMETHODCALLTYPE IsDirty() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE InitNew(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Load(IStorage* stg) override {
        IStream* s = nullptr;
        HRESULT hr = stg->OpenStream(L"Text", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &s);
        if (FAILED(hr)) return hr;
        // The buffer is zeroed and the read stops one character short of its end, so the text is
        // terminated even though Save writes no terminator. Up to 255 characters come back; a
        // longer text would be cut.
        wchar_t buf[256] = {};
        ULONG got = 0;
        s->Read(buf, sizeof buf - sizeof(wchar_t), &got);
        s->Release();
        text = buf;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Save(IStorage* stg, BOOL) override {
        IStream* s = nullptr;
        // STGM_CREATE replaces a stream left by an earlier save, so a shorter text leaves no old
        // tail behind.
        HRESULT hr = stg->CreateStream(L"Text", STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                       0, 0, &s);
        if (FAILED(hr)) return hr;
        ULONG put = 0;
        // Writes the characters without a terminator: "kept in its storage" is 19 characters, 38
        // bytes with Windows' two-byte wchar_t.
        s->Write(text.c_str(), (ULONG)(text.size() * sizeof(wchar_t)), &put);
        s->Release();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SaveCompleted(IStorage*) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE HandsOffStorage() override { return S_OK; }

  private:
    // Starts at zero, not one, so whoever makes an object must call AddRef before handing it on.
    ULONG refs = 0;
};
std::vector<TextObject*> TextObject::live;

// Makes TextObjects for COM. Its one instance is a global, so references are not counted: AddRef
// and Release return constants, and QueryInterface hands out the pointer without a count.
class TextFactory : public IClassFactory {
  public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = this;
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer) return CLASS_E_NOAGGREGATION;
        TextObject* object = new TextObject;
        // A reference is held while QueryInterface runs. On success the count goes from 2 back to
        // 1, which belongs to the caller. On failure the Release takes it to zero and the object
        // deletes itself.
        object->AddRef();
        HRESULT hr = object->QueryInterface(riid, ppv);
        object->Release();
        return hr;
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }
};
TextFactory g_factory;

// A document with compound files switched on from the start. The archive test switches them off
// again before it makes or opens anything.
class OleDoc : public COleDocument {
    DECLARE_DYNCREATE(OleDoc)
  public:
    OleDoc() { EnableCompoundFile(TRUE); }
};
IMPLEMENT_DYNCREATE(OleDoc, COleDocument)

class OleItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(AfxOleInit());
        // The class is registered for this process under the cookie, with no registry entry.
        // kMissingClsid is not registered here, which is what makes its creation fail.
        ASSERT_EQ(CoRegisterClassObject(kTextClsid, &g_factory, CLSCTX_INPROC_SERVER,
                                        REGCLS_MULTIPLEUSE, &cookie),
                  S_OK);
    }
    void TearDown() override {
        // The class object must be revoked while COM is still up, so this comes before AfxOleTerm.
        CoRevokeClassObject(cookie);
        AfxOleTerm();
    }
    // The names of a storage's elements.
    static std::vector<std::wstring> Elements(IStorage* stg) {
        std::vector<std::wstring> names;
        IEnumSTATSTG* e = nullptr;
        // A failed enumeration gives an empty list, the same as an empty storage.
        if (FAILED(stg->EnumElements(0, nullptr, 0, &e))) return names;
        STATSTG st;
        while (e->Next(1, &st, nullptr) == S_OK) {
            names.push_back(st.pwcsName);
            // The enumerator allocates each name for the caller, who has to free it after copying.
            CoTaskMemFree(st.pwcsName);
        }
        e->Release();
        return names;
    }
    static std::vector<std::wstring> FileElements(const std::string& path) {
        // Widens the path byte by byte, which is right for plain ASCII paths.
        std::wstring wide(path.begin(), path.end());
        IStorage* stg = nullptr;
        if (FAILED(StgOpenStorage(wide.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                                  0, &stg)))
            return {};
        std::vector<std::wstring> names = Elements(stg);
        stg->Release();
        return names;
    }
    // Finds the test's object behind an item by comparing interface pointers. Gives null if the
    // item has no object, or one that is not a TextObject.
    static TextObject* ObjectOf(COleClientItem* item) {
        for (TextObject* o : TextObject::live)
            if (static_cast<IOleObject*>(o) == item->m_lpObject) return o;
        return nullptr;
    }
    DWORD cookie = 0;
    // Made before SetUp and destroyed after TearDown, so the application object is there for the
    // whole span between AfxOleInit and AfxOleTerm.
    DocApp app;
};

TEST_F(OleItemTest, ItemsAreMadeShownSavedInACompoundFileAndLoadedAgain) {
    // The application name and the title are set before the item is created, because the object is
    // expected to have received both as its host names by then.
    app.m_pszAppName = "Container";
    OleDoc* doc = new OleDoc;
    ASSERT_TRUE(doc->OnNewDocument());
    doc->SetTitle("Items");
    ASSERT_NE(doc->GetRootStorage(), nullptr);
    // The item joins the document here and belongs to it from then on, so the test does not delete
    // it.
    COleClientItem* item = new COleClientItem(doc);
    EXPECT_EQ(item->GetDocument(), doc);
    EXPECT_EQ(item->GetItemNumber(), 1u);
    EXPECT_EQ(item->GetItemState(), COleClientItem::emptyState);
    ASSERT_TRUE(item->CreateNewItem(kTextClsid));
    EXPECT_EQ(item->GetItemState(), COleClientItem::loadedState);
    EXPECT_EQ(item->GetType(), OT_EMBEDDED);
    TextObject* object = ObjectOf(item);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->hostApp, L"Container");
    EXPECT_EQ(object->hostDoc, L"Items");
    // The item's number names its storage: item 1 lies in "Embedding 1". There is no "Contents"
    // yet; that stream appears with the first save.
    EXPECT_EQ(Elements(doc->GetRootStorage()), std::vector<std::wstring>{L"Embedding 1"});

    // Shown out of place: the object opens its window and tells of its change.
    doc->SetModifiedFlag(FALSE);
    // The modified flag was cleared just before, so finding it set below shows that the object's
    // notification reached the document.
    ASSERT_TRUE(item->DoVerb(OLEIVERB_SHOW, nullptr));
    EXPECT_EQ(object->verbs, std::vector<LONG>{OLEIVERB_SHOW});
    EXPECT_EQ(item->GetItemState(), COleClientItem::openState);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(item->IsInPlaceActive());
    EXPECT_EQ(doc->GetInPlaceActiveItem(nullptr), nullptr);
    EXPECT_TRUE(item->OnChangeItemPosition(CRect(10, 10, 210, 210)));

    object->text = L"kept in its storage";
    std::string path = ScratchPath("items.cnt");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    EXPECT_FALSE(doc->IsModified());
    // No file with ".new" added to its name may be left beside the saved one.
    EXPECT_EQ(GetFileAttributesA((path + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
    std::vector<std::wstring> saved = FileElements(path);
    EXPECT_EQ(saved, (std::vector<std::wstring>{L"Contents", L"Embedding 1"}));

    // The first document stays open, so two TextObjects are alive from here on. ObjectOf tells
    // them apart by the item's pointer.
    OleDoc* again = new OleDoc;
    ASSERT_TRUE(again->OnOpenDocument(path.c_str())) << (app.boxes.empty() ? "" : app.boxes[0]);
    ASSERT_EQ(again->GetItemCount(), 1);
    POSITION pos = again->GetStartPosition();
    COleClientItem* loaded = again->GetNextItem(pos);
    EXPECT_EQ(loaded->GetItemNumber(), 1u);
    EXPECT_EQ(loaded->GetType(), OT_EMBEDDED);
    ASSERT_NE(ObjectOf(loaded), nullptr);
    EXPECT_EQ(ObjectOf(loaded)->text, L"kept in its storage");
    // The loaded item keeps number 1, so the next free one is 2. Giving 1 again would make two
    // items share one storage name.
    EXPECT_EQ(again->GetNewItemNumber(), 2u) << "numbers are not given twice";
    EXPECT_FALSE(again->IsModified());

    // Deleting an item takes its storage out of the document.
    loaded->Delete();
    EXPECT_EQ(again->GetItemCount(), 0);
    EXPECT_TRUE(Elements(again->GetRootStorage()) == std::vector<std::wstring>{L"Contents"});
    delete again;
    // The object belongs to the first document, so deleting the second must not have closed it.
    // This is the last moment to look at it, since the next line destroys it.
    EXPECT_EQ(object->closes, 0);
    delete doc;  // closes and releases its items
    EXPECT_TRUE(TextObject::live.empty());
}

TEST_F(OleItemTest, DamagedMissingAndUnwritableFilesAreReportedAndLoseNothing) {
    std::string path = ScratchPath("old.cnt");
    {
        OleDoc* doc = new OleDoc;
        ASSERT_TRUE(doc->OnNewDocument());
        COleClientItem* item = new COleClientItem(doc);
        ASSERT_TRUE(item->CreateNewItem(kTextClsid));
        ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
        // A directory that does not exist: reported, the old file stays.
        std::string bad = ScratchPath("nowhere\\x.cnt");
        EXPECT_FALSE(doc->OnSaveDocument(bad.c_str()));
        // Exactly one box: the failure is reported, and not twice. The box must also name the
        // file.
        ASSERT_EQ(app.boxes.size(), 1u);
        EXPECT_NE(app.boxes[0].find("x.cnt"), std::string::npos) << app.boxes[0];
        delete doc;
    }
    // The two elements are "Contents" and "Embedding 1" from the good save, so the failed one did
    // not touch this file.
    EXPECT_EQ(FileElements(path).size(), 2u);

    std::string text = ScratchPath("text.cnt");
    FILE* f = fopen(text.c_str(), "wb");
    // An existing file with plain text in it, so that opening fails on its contents and not on its
    // absence.
    fputs("no compound file here", f);
    fclose(f);
    const struct {
        std::string path;
        const char* message;
    } cases[] = {
        {text, "is damaged or not of the expected kind"},
        {ScratchPath("missing.cnt"), "does not exist"},
    };
    for (const auto& c : cases) {
        // The boxes pile up in the application, so each case starts from an empty list to count
        // its own.
        app.boxes.clear();
        OleDoc* doc = new OleDoc;
        ASSERT_TRUE(doc->OnNewDocument());
        EXPECT_FALSE(doc->OnOpenDocument(c.path.c_str()));
        ASSERT_EQ(app.boxes.size(), 1u);
        EXPECT_NE(app.boxes[0].find(c.message), std::string::npos) << app.boxes[0];
        EXPECT_EQ(doc->GetItemCount(), 0);
        delete doc;
    }
}

TEST_F(OleItemTest, AClassThatCannotBeMadeLeavesTheItemEmpty) {
    OleDoc* doc = new OleDoc;
    ASSERT_TRUE(doc->OnNewDocument());
    COleClientItem* item = new COleClientItem(doc);
    // The item is in the document already when its creation fails. It must come out as it was
    // before, with no object and in the empty state, and still bear DoVerb and Delete.
    EXPECT_FALSE(item->CreateNewItem(kMissingClsid));
    EXPECT_EQ(item->m_lpObject, nullptr);
    EXPECT_EQ(item->GetItemState(), COleClientItem::emptyState);
    EXPECT_FALSE(item->DoVerb(OLEIVERB_SHOW, nullptr));
    item->Delete();
    EXPECT_EQ(doc->GetItemCount(), 0);
    // No storage may be left behind from the failed attempt.
    EXPECT_TRUE(Elements(doc->GetRootStorage()).empty());
    delete doc;
}

TEST_F(OleItemTest, WithoutCompoundFilesTheStorageTravelsInTheArchive) {
    COleDocument* doc = new OleDoc;
    // Undoes what OleDoc's constructor switched on. It has to come before OnNewDocument, which
    // would otherwise give the document a root storage.
    doc->EnableCompoundFile(FALSE);
    ASSERT_TRUE(doc->OnNewDocument());
    EXPECT_EQ(doc->GetRootStorage(), nullptr);
    COleClientItem* item = new COleClientItem(doc);
    ASSERT_TRUE(item->CreateNewItem(kTextClsid));
    ObjectOf(item)->text = L"in the archive";
    std::string path = ScratchPath("flat.cnt");
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // With the first document gone, the text found below can come from nowhere but the file.
    delete doc;

    COleDocument* again = new OleDoc;
    // The reader must be set the same way as the writer, because this file is an archive and not a
    // compound file.
    again->EnableCompoundFile(FALSE);
    ASSERT_TRUE(again->OnOpenDocument(path.c_str()));
    ASSERT_EQ(again->GetItemCount(), 1);
    POSITION pos = again->GetStartPosition();
    COleClientItem* loaded = again->GetNextItem(pos);
    ASSERT_NE(ObjectOf(loaded), nullptr);
    EXPECT_EQ(ObjectOf(loaded)->text, L"in the archive");
    delete again;
}

}  // namespace

// OLE items: making, loading and saving their objects in their storages, verbs, and the client
// site and advise sink through which the objects talk back.
#include "platform/mfc/coleclientitem.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/mfc/carchive.h"
#include "platform/mfc/coledocument.h"
#include "platform/mfc/cview.h"
#include "platform/mfc/cwinapp.h"

// Ties an OLE object to its storage, its document and its client site. The create methods get a
// storage, let OLE make the object in it and end in FinishCreate, which connects the advise sink
// or leaves the item without an object; loading ends there too, after OleLoad. Calls from the
// object arrive at Site, which passes them on to the item. The storage is a child of the
// document's root storage when there is a compound file; otherwise it lies in memory and its bytes
// travel through the archive.
IMPLEMENT_SERIAL(COleClientItem, CCmdTarget, 1)

namespace {

// The first call's length counts the terminator, so "ab" gives a string of size 3 whose last
// character is null; use the result through c_str(). Null text counts as empty, and a failed
// conversion gives an empty C string.
std::wstring OleClientItem_Wide(LPCSTR text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, nullptr, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text ? text : "", -1, &wide[0], n);
    return wide;
}

}  // namespace

// The item's client site and advise sink. It counts its references itself, since the object
// may hold one past the item: the item lets go of it, and it goes with its last reference.
class COleClientItem::Site : public IOleClientSite, public IAdviseSink {
  public:
    explicit Site(COleClientItem* pItem) : m_pItem(pItem) {}
    virtual ~Site() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IOleClientSite))
            *ppv = static_cast<IOleClientSite*>(this);
        else if (IsEqualIID(riid, IID_IAdviseSink))
            *ppv = static_cast<IAdviseSink*>(this);
        else {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_cRef; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG count = --m_cRef;
        if (count == 0) delete this;
        return count;
    }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override {
        // Called by the object when it wants its container to save it, for example while it
        // closes.
        return m_pItem && m_pItem->SaveObject() ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** ppmk) override {
        if (ppmk) *ppmk = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** ppContainer) override {
        if (ppContainer) *ppContainer = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL fShow) override {
        if (m_pItem) {
            // The state is set before the notification, so an OnChange override that calls
            // GetItemState sees the new one.
            m_pItem->m_nItemState = fShow ? openState : loadedState;
            m_pItem->OnChange(OLE_CHANGED_STATE, (DWORD)m_pItem->m_nItemState);
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IAdviseSink
    void STDMETHODCALLTYPE OnDataChange(FORMATETC*, STGMEDIUM*) override {
        if (m_pItem) m_pItem->OnChange(OLE_CHANGED, DVASPECT_CONTENT);
    }
    void STDMETHODCALLTYPE OnViewChange(DWORD dwAspect, LONG) override {
        if (m_pItem) m_pItem->OnChange(OLE_CHANGED, dwAspect);
    }
    void STDMETHODCALLTYPE OnRename(IMoniker*) override {
        if (m_pItem) m_pItem->OnChange(OLE_RENAMED, 0);
    }
    void STDMETHODCALLTYPE OnSave() override {
        if (m_pItem) m_pItem->OnChange(OLE_SAVED, 0);
    }
    void STDMETHODCALLTYPE OnClose() override {
        if (!m_pItem) return;
        m_pItem->m_nItemState = loadedState;
        m_pItem->OnChange(OLE_CLOSED, 0);
    }

    // Set to null by the item's destructor. An object that still holds the site can go on calling
    // it, and the calls then do nothing or return a failure.
    COleClientItem* m_pItem;

  private:
    ULONG m_cRef = 1;  // the item's
};

// The site starts with one reference, which the item holds until its destructor. AddItem sets
// m_pDocument and gives the item its number.
COleClientItem::COleClientItem(COleDocument* pContainerDoc) : m_pSite(new Site(this)) {
    if (pContainerDoc) pContainerDoc->AddItem(this);
}

// The order matters: the object goes before the storage it works in, and the site keeps its
// pointer to the item until the object has been closed. Clearing m_pItem comes before the last
// Release, since that call may delete the site.
COleClientItem::~COleClientItem() {
    Release(OLECLOSE_NOSAVE);
    ReleaseStorage();
    if (m_pDocument) m_pDocument->RemoveItem(this);
    m_pSite->m_pItem = nullptr;
    m_pSite->Release();
}

CString COleClientItem::GetStorageName() const {
    CString name;
    name.Format("Embedding %lu", m_dwItemNumber);
    return name;
}

// Makes a new, empty storage for an object about to be created; loading uses OpenItemStorage
// instead. An item that already has a storage keeps it.
BOOL COleClientItem::GetItemStorage() {
    if (m_lpStorage) return TRUE;
    IStorage* root =
        m_pDocument && m_pDocument->HasCompoundFile() ? m_pDocument->GetRootStorage() : nullptr;
    HRESULT hr;
    if (root) {
        // STGM_CREATE replaces an element of the same name, so item numbers must be unique within
        // a document or one item would wipe out another's data.
        hr = root->CreateStorage(OleClientItem_Wide(GetStorageName()).c_str(),
                                 STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, 0,
                                 &m_lpStorage);
    } else {
        // TRUE makes the lock bytes free their global memory on their last release. A non-null
        // m_lpLockBytes also tells Serialize that the bytes belong in the archive.
        hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &m_lpLockBytes);
        if (SUCCEEDED(hr))
            hr = StgCreateDocfileOnILockBytes(m_lpLockBytes,
                                              STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                                              0, &m_lpStorage);
    }
    // The lock bytes may exist although the storage on them failed; both are dropped so that a
    // later call starts afresh.
    if (FAILED(hr)) ReleaseStorage();
    return m_lpStorage != nullptr;
}

// Opens the element named after m_dwItemNumber, so the number must be set and the item must be in
// its document first.
BOOL COleClientItem::OpenItemStorage() {
    if (m_lpStorage) return TRUE;
    IStorage* root = m_pDocument ? m_pDocument->GetRootStorage() : nullptr;
    if (!root) return FALSE;
    HRESULT hr = root->OpenStorage(OleClientItem_Wide(GetStorageName()).c_str(), nullptr,
                                   STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &m_lpStorage);
    if (FAILED(hr)) m_lpStorage = nullptr;
    return m_lpStorage != nullptr;
}

// The storage is released before the lock bytes it is built on. Calling this with nothing held
// does no harm.
void COleClientItem::ReleaseStorage() {
    if (m_lpStorage) m_lpStorage->Release();
    if (m_lpLockBytes) m_lpLockBytes->Release();
    m_lpStorage = nullptr;
    m_lpLockBytes = nullptr;
}

// Takes the result of the OLE call that filled m_lpObject. On failure the type goes back to
// OT_UNKNOWN, while the storage stays, so a failed load does not lose the data.
BOOL COleClientItem::FinishCreate(HRESULT hr) {
    if (FAILED(hr) || !m_lpObject) {
        if (m_lpObject) m_lpObject->Release();
        m_lpObject = nullptr;
        m_nItemType = OT_UNKNOWN;
        return FALSE;
    }
    // The connection number is kept for Unadvise in Release; 0 there means that there is no
    // connection.
    m_lpObject->Advise(static_cast<IAdviseSink*>(m_pSite), &m_dwConnection);
    // Marks the object as embedded in a container, so that links made to it from outside do not
    // keep it running by themselves.
    OleSetContainedObject(m_lpObject, TRUE);
    CWinApp* app = AfxGetApp();
    std::wstring appName = OleClientItem_Wide(app && app->m_pszAppName ? app->m_pszAppName : "");
    std::wstring docName = OleClientItem_Wide(m_pDocument ? (LPCSTR)m_pDocument->GetTitle() : "");
    m_lpObject->SetHostNames(appName.c_str(), docName.c_str());
    m_nItemState = loadedState;
    return TRUE;
}

BOOL COleClientItem::CreateNewItem(REFCLSID clsid, OLERENDER render, CLIPFORMAT cfFormat,
                                   LPFORMATETC lpFormatEtc) {
    // An item holds one object at a time; a second create would overwrite the pointer and leak the
    // first object.
    if (m_lpObject || !GetItemStorage()) return FALSE;
    FORMATETC format = {cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // A caller's own format description takes precedence over cfFormat. With neither, OLE gets
    // null.
    if (!lpFormatEtc && cfFormat) lpFormatEtc = &format;
    HRESULT hr =
        OleCreate(clsid, IID_IOleObject, render, lpFormatEtc, static_cast<IOleClientSite*>(m_pSite),
                  m_lpStorage, reinterpret_cast<void**>(&m_lpObject));
    // Set before FinishCreate, which takes it back when the creation failed.
    m_nItemType = OT_EMBEDDED;
    return FinishCreate(hr);
}

BOOL COleClientItem::CreateFromFile(LPCSTR lpszFileName, OLERENDER render) {
    if (m_lpObject || !GetItemStorage()) return FALSE;
    HRESULT hr = OleCreateFromFile(
        CLSID_NULL, OleClientItem_Wide(lpszFileName).c_str(), IID_IOleObject, render, nullptr,
        static_cast<IOleClientSite*>(m_pSite), m_lpStorage, reinterpret_cast<void**>(&m_lpObject));
    m_nItemType = OT_EMBEDDED;
    return FinishCreate(hr);
}

BOOL COleClientItem::CreateLinkFromFile(LPCSTR lpszFileName, OLERENDER render) {
    if (m_lpObject || !GetItemStorage()) return FALSE;
    HRESULT hr = OleCreateLinkToFile(OleClientItem_Wide(lpszFileName).c_str(), IID_IOleObject,
                                     render, nullptr, static_cast<IOleClientSite*>(m_pSite),
                                     m_lpStorage, reinterpret_cast<void**>(&m_lpObject));
    // A link, too, has its own storage, which holds the link's data and not the file's contents.
    m_nItemType = OT_LINK;
    return FinishCreate(hr);
}

BOOL COleClientItem::DoVerb(LONG nVerb, CView* pView, LPMSG lpMsg) {
    if (!m_lpObject) return FALSE;
    CRect rect;
    // The base leaves the rectangle empty; a derived class can supply the real position.
    OnGetItemPosition(rect);
    HRESULT hr = m_lpObject->DoVerb(nVerb, lpMsg, static_cast<IOleClientSite*>(m_pSite), -1,
                                    pView ? pView->m_hWnd : nullptr, &rect);
    return SUCCEEDED(hr);
}

// The object pointer, the advise connection and the storage all stay, so a later DoVerb can run
// the object again.
void COleClientItem::Close(OLECLOSE dwCloseOption) {
    if (!m_lpObject) return;
    m_lpObject->Close(dwCloseOption);
    m_nItemState = loadedState;
}

void COleClientItem::Release(OLECLOSE dwCloseOption) {
    if (!m_lpObject) return;
    IOleObject* object = m_lpObject;
    // Cleared before the calls below, which can come back into the item: a nested Release then
    // returns at once and does not release the object twice.
    m_lpObject = nullptr;
    // Done before Close, so that the advise sink is no longer connected when the object closes.
    if (m_dwConnection) object->Unadvise(m_dwConnection);
    m_dwConnection = 0;
    object->Close(dwCloseOption);
    object->SetClientSite(nullptr);
    object->Release();
    m_nItemState = emptyState;
}

// The object and the storage must be let go first, as the element is open for exclusive use until
// then. RemoveItem clears m_pDocument, so the destructor does not remove the item again. With
// bAutoDelete the item must come from new, and the caller must not touch it afterwards.
void COleClientItem::Delete(BOOL bAutoDelete) {
    Release(OLECLOSE_NOSAVE);
    ReleaseStorage();
    if (m_pDocument) {
        if (m_pDocument->HasCompoundFile() && m_pDocument->GetRootStorage())
            m_pDocument->GetRootStorage()->DestroyElement(
                OleClientItem_Wide(GetStorageName()).c_str());
        m_pDocument->RemoveItem(this);
    }
    if (bAutoDelete) delete this;
}

void COleClientItem::Deactivate() {
    if (IsInPlaceActive()) m_nItemState = loadedState;
}

void COleClientItem::DeactivateUI() {
    if (m_nItemState == activeUIState) m_nItemState = activeState;
}

void COleClientItem::SetItemRects(LPCRECT, LPCRECT) {}

HWND COleClientItem::GetInPlaceWindow() {
    if (!IsInPlaceActive() || !m_lpObject) return nullptr;
    IOleInPlaceObject* inPlace = nullptr;
    if (FAILED(
            m_lpObject->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace))))
        return nullptr;
    HWND hWnd = nullptr;
    if (FAILED(inPlace->GetWindow(&hWnd))) hWnd = nullptr;
    inPlace->Release();
    return hWnd;
}

// Works only with both an object and a storage; an item whose object could not be loaded returns
// FALSE and its storage stays as it was.
BOOL COleClientItem::SaveObject() {
    if (!m_lpObject || !m_lpStorage) return FALSE;
    IPersistStorage* persist = nullptr;
    if (FAILED(m_lpObject->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist))))
        return FALSE;
    // TRUE says that this is the storage the object already works in, so it may write just its
    // changes.
    HRESULT hr = OleSave(persist, m_lpStorage, TRUE);
    // OleSave leaves the object barred from writing to its storage until this call, so it is made
    // even when the save failed. Null means that the object keeps the storage it has.
    persist->SaveCompleted(nullptr);
    persist->Release();
    // For a storage in memory this brings the lock bytes up to date before Serialize copies them.
    if (SUCCEEDED(hr)) m_lpStorage->Commit(STGC_DEFAULT);
    return SUCCEEDED(hr);
}

void COleClientItem::OnChange(OLE_NOTIFICATION nCode, DWORD) {
    // Closing, renaming and state changes do not alter the document's data, so they leave the
    // modified flag alone.
    if (m_pDocument && (nCode == OLE_CHANGED || nCode == OLE_SAVED))
        m_pDocument->SetModifiedFlag(TRUE);
}

void COleClientItem::OnGetItemPosition(CRect& rPosition) { rPosition.SetRectEmpty(); }

BOOL COleClientItem::OnChangeItemPosition(const CRect& rectPos) {
    SetItemRects(&rectPos);
    return TRUE;
}

void COleClientItem::OnDeactivateUI(BOOL) {}

void COleClientItem::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_dwItemNumber << (DWORD)m_nItemType;
        if (m_lpObject) SaveObject();
        if (!m_lpLockBytes) return;
        // Without compound files the storage's bytes go into the archive.
        STATSTG stat = {};
        if (FAILED(m_lpLockBytes->Stat(&stat, STATFLAG_NONAME)))
            throw CArchiveException(CArchiveException::generic);
        DWORD size = (DWORD)stat.cbSize.QuadPart;
        std::vector<BYTE> bytes(size);
        ULONG got = 0;
        ULARGE_INTEGER at = {};
        if (size && FAILED(m_lpLockBytes->ReadAt(at, bytes.data(), size, &got)))
            throw CArchiveException(CArchiveException::generic);
        ar << size;
        if (size) ar.Write(bytes.data(), size);
        return;
    }
    DWORD number = 0, type = 0;
    ar >> number >> type;
    // Checked before the cast to the enum. Number 0 is refused because AddItem reads it as "not
    // numbered yet" and would assign another, which would no longer match the storage's name.
    if (!number || type > OT_STATIC) throw CArchiveException(CArchiveException::badSchema);
    m_dwItemNumber = number;
    m_nItemType = (OLE_OBJTYPE)type;
    COleDocument* doc = dynamic_cast<COleDocument*>(ar.m_pDocument);
    // Comes after the number is set: AddItem keeps a nonzero number and moves the document's
    // counter past it, and OpenItemStorage needs both number and document. Number 7 opens
    // "Embedding 7".
    if (doc && !m_pDocument) doc->AddItem(this);
    if (doc && doc->HasCompoundFile()) {
        if (!OpenItemStorage()) throw CArchiveException(CArchiveException::badSchema);
    } else {
        DWORD size = 0;
        ar >> size;
        std::vector<BYTE> bytes;
        // Read in pieces: a damaged size ends with the archive, not with a huge allocation.
        while (bytes.size() < size) {
            BYTE piece[4096];
            // A size of 10000 is read as 4096, 4096 and 1808 bytes.
            UINT want = (UINT)std::min<size_t>(sizeof piece, size - bytes.size());
            if (ar.Read(piece, want) != want) throw CArchiveException(CArchiveException::endOfFile);
            bytes.insert(bytes.end(), piece, piece + want);
        }
        HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &m_lpLockBytes);
        ULARGE_INTEGER at = {};
        ULONG put = 0;
        if (SUCCEEDED(hr) && size) hr = m_lpLockBytes->WriteAt(at, bytes.data(), size, &put);
        if (SUCCEEDED(hr))
            hr = StgOpenStorageOnILockBytes(m_lpLockBytes, nullptr,
                                            STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                                            &m_lpStorage);
        if (FAILED(hr)) {
            ReleaseStorage();
            throw CArchiveException(CArchiveException::badSchema);
        }
    }
    // An object whose class this system lacks stays unloaded; its storage is kept and saved.
    HRESULT hr = OleLoad(m_lpStorage, IID_IOleObject, static_cast<IOleClientSite*>(m_pSite),
                         reinterpret_cast<void**>(&m_lpObject));
    // A FALSE here does not throw, so the rest of the archive still loads.
    FinishCreate(hr);
}

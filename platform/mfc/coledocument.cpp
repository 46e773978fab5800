// Documents with OLE items: the items' list and numbers, and compound files.
#include "platform/mfc/coledocument.h"

#include <string>

#include "platform/mfc/carchive.h"
#include "platform/mfc/coleclientitem.h"

// Keeps a document's OLE items and, with compound files on, the root storage in which they live.
// Opening copies the file's storages into a temporary root and then runs Serialize over the
// Contents stream, during which each item opens its own storage in that copy. Saving goes the
// other way: objects into their storages, the root into a new file, the Contents stream on top,
// and then the new file replaces the old. Without compound files both are left to CDocument.
// COleStreamFile lets the ordinary archive code work on the stream.
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

namespace {

const wchar_t kContentsStream[] = L"Contents";

std::wstring OleDocument_Wide(LPCSTR text) {
    int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(n > 0 ? n : 1, L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], n);
    return wide;
}

// A file over a stream of a compound file, so that the document's archive can read and write it.
class COleStreamFile : public CFile {
  public:
    COleStreamFile(IStream* lpStream, LPCSTR lpszName) : m_lpStream(lpStream) {
        // The file holds its own reference, so the caller can release the stream right after
        // construction.
        m_lpStream->AddRef();
        m_strFileName = lpszName;
    }
    ~COleStreamFile() override { Abort(); }

    UINT Read(void* lpBuf, UINT nCount) override {
        ULONG got = 0;
        HRESULT hr = m_lpStream ? m_lpStream->Read(lpBuf, nCount, &got) : E_FAIL;
        if (FAILED(hr)) Throw(hr);
        // Fewer bytes than asked for at the end of the stream is no failure; the caller learns it
        // from the count.
        return got;
    }
    void Write(const void* lpBuf, UINT nCount) override {
        ULONG put = 0;
        HRESULT hr = m_lpStream ? m_lpStream->Write(lpBuf, nCount, &put) : E_FAIL;
        // A short write counts as a full disk even when the stream reports success.
        if (FAILED(hr) || put != nCount) Throw(FAILED(hr) ? hr : STG_E_MEDIUMFULL);
    }
    LONG Seek(LONG lOff, UINT nFrom) override {
        LARGE_INTEGER move;
        // The signed offset widens with its sign, so moves backwards work. nFrom is passed on
        // unchanged, so CFile's origins must have the values of STREAM_SEEK_SET, STREAM_SEEK_CUR
        // and STREAM_SEEK_END.
        move.QuadPart = lOff;
        ULARGE_INTEGER at = {};
        HRESULT hr = m_lpStream ? m_lpStream->Seek(move, nFrom, &at) : E_FAIL;
        if (FAILED(hr)) Throw(hr);
        return (LONG)at.QuadPart;
    }
    DWORD GetPosition() const override {
        LARGE_INTEGER none = {};
        ULARGE_INTEGER at = {};
        // A move of 0 from the current place changes nothing and reports the position.
        if (!m_lpStream || FAILED(m_lpStream->Seek(none, STREAM_SEEK_CUR, &at))) return 0;
        return (DWORD)at.QuadPart;
    }
    DWORD GetLength() const override {
        STATSTG stat = {};
        if (!m_lpStream || FAILED(m_lpStream->Stat(&stat, STATFLAG_NONAME))) return 0;
        return (DWORD)stat.cbSize.QuadPart;
    }
    void Flush() override {}
    void Close() override { Abort(); }
    void Abort() override {
        if (m_lpStream) m_lpStream->Release();
        // Cleared so that Close, Abort and the destructor can follow one another; a Read, Write or
        // Seek after that throws.
        m_lpStream = nullptr;
    }

  private:
    void Throw(HRESULT hr) const {
        throw CFileException(
            hr == STG_E_MEDIUMFULL ? CFileException::diskFull : CFileException::generic, (LONG)hr,
            m_strFileName);
    }
    IStream* m_lpStream;
};

// The cause of a storage failure as a file exception.
CFileException OleDocument_StorageError(HRESULT hr, LPCSTR lpszPathName) {
    // Codes not listed below stay generic; the original code goes along in the exception.
    int cause = CFileException::generic;
    switch (hr) {
        case STG_E_FILENOTFOUND:
            cause = CFileException::fileNotFound;
            break;
        case STG_E_PATHNOTFOUND:
            cause = CFileException::badPath;
            break;
        case STG_E_ACCESSDENIED:
            cause = CFileException::accessDenied;
            break;
        case STG_E_SHAREVIOLATION:
        case STG_E_LOCKVIOLATION:
            cause = CFileException::sharingViolation;
            break;
        case STG_E_MEDIUMFULL:
            cause = CFileException::diskFull;
            break;
        case STG_E_FILEALREADYEXISTS:  // a file that is no compound file
        case STG_E_INVALIDHEADER:
            cause = CFileException::endOfFile;
            break;
    }
    return CFileException(cause, (LONG)hr, lpszPathName);
}

}  // namespace

COleDocument::COleDocument() = default;

// The items hold storages inside the root, so they go first.
COleDocument::~COleDocument() {
    DeleteContents();
    ReleaseRootStorage();
}

// Null and an item already in the list are ignored. From here on the document owns the item.
// Loaded items keep their numbers and push the counter on: with the next number at 1, an item
// numbered 5 makes it 6, so a new item cannot get a number in use.
void COleDocument::AddItem(COleClientItem* pItem) {
    if (!pItem || m_items.Find(pItem)) return;
    m_items.AddTail(pItem);
    pItem->m_pDocument = this;
    if (!pItem->m_dwItemNumber)
        pItem->m_dwItemNumber = GetNewItemNumber();
    else if (pItem->m_dwItemNumber >= m_dwNextItemNumber)
        m_dwNextItemNumber = pItem->m_dwItemNumber + 1;
}

// Gives up ownership without deleting the item. The item keeps its number.
void COleDocument::RemoveItem(COleClientItem* pItem) {
    POSITION pos = m_items.Find(pItem);
    if (!pos) return;
    m_items.RemoveAt(pos);
    pItem->m_pDocument = nullptr;
}

COleClientItem* COleDocument::GetNextItem(POSITION& rPosition) const {
    return static_cast<COleClientItem*>(m_items.GetNext(rPosition));
}

DWORD COleDocument::GetNewItemNumber() { return m_dwNextItemNumber++; }

COleClientItem* COleDocument::GetInPlaceActiveItem(CWnd*) {
    for (POSITION pos = GetStartPosition(); pos;) {
        COleClientItem* item = GetNextItem(pos);
        if (item->IsInPlaceActive()) return item;
    }
    return nullptr;
}

// With a null name OLE makes a temporary file, and STGM_DELETEONRELEASE removes it when the root
// is released.
BOOL COleDocument::MakeRootStorage() {
    ReleaseRootStorage();
    HRESULT hr = StgCreateDocfile(
        nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_DELETEONRELEASE, 0,
        &m_lpRootStg);
    if (FAILED(hr)) m_lpRootStg = nullptr;
    return m_lpRootStg != nullptr;
}

void COleDocument::ReleaseRootStorage() {
    if (m_lpRootStg) m_lpRootStg->Release();
    m_lpRootStg = nullptr;
}

void COleDocument::DeleteContents() {
    while (!m_items.IsEmpty()) {
        COleClientItem* item = static_cast<COleClientItem*>(m_items.GetHead());
        item->Release(OLECLOSE_NOSAVE);
        // Done before the delete, so the item's destructor finds no document to leave. It also
        // shortens the list, which ends the loop.
        RemoveItem(item);
        delete item;
    }
    m_dwNextItemNumber = 1;
}

BOOL COleDocument::OnNewDocument() {
    if (!CDocument::OnNewDocument()) return FALSE;
    if (m_bCompoundFile && !MakeRootStorage()) {
        CFileException e(CFileException::generic);
        ReportSaveLoadException(GetTitle(), &e, FALSE);
        return FALSE;
    }
    return TRUE;
}

BOOL COleDocument::OnOpenDocument(LPCSTR lpszPathName) {
    if (!m_bCompoundFile) return CDocument::OnOpenDocument(lpszPathName);
    IStorage* file = nullptr;
    HRESULT hr = StgOpenStorage(OleDocument_Wide(lpszPathName).c_str(), nullptr,
                                STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &file);
    // Nothing has been touched yet, so a file that cannot be opened leaves the current document as
    // it was.
    if (FAILED(hr)) {
        CFileException e = OleDocument_StorageError(hr, lpszPathName);
        ReportSaveLoadException(lpszPathName, &e, FALSE);
        return FALSE;
    }
    DeleteContents();
    SetModifiedFlag(TRUE);  // the contents are in between until the load ends
    // The items work in a copy, so the file is not held open.
    hr = MakeRootStorage() ? file->CopyTo(0, nullptr, nullptr, m_lpRootStg) : E_OUTOFMEMORY;
    file->Release();
    try {
        if (FAILED(hr)) throw OleDocument_StorageError(hr, lpszPathName);
        IStream* stream = nullptr;
        hr = m_lpRootStg->OpenStream(kContentsStream, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0,
                                     &stream);
        // A compound file without this stream was not written by such a document.
        if (FAILED(hr)) throw CArchiveException(CArchiveException::badSchema, lpszPathName);
        COleStreamFile contents(stream, lpszPathName);
        stream->Release();
        SerializeThrough(&contents, CArchive::load);
    } catch (CException& e) {
        // Items loaded before the failure are deleted while their root still exists; the new root
        // then leaves an empty document that can take items.
        DeleteContents();
        MakeRootStorage();
        ReportSaveLoadException(lpszPathName, &e, FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL COleDocument::OnSaveDocument(LPCSTR lpszPathName) {
    if (!m_bCompoundFile) return CDocument::OnSaveDocument(lpszPathName);
    if (!m_lpRootStg && !MakeRootStorage()) {
        CFileException e(CFileException::generic, -1, lpszPathName);
        ReportSaveLoadException(lpszPathName, &e, TRUE);
        return FALSE;
    }
    // Next to the target, as in "a.doc.new" for "a.doc", so both are on one volume and the final
    // move is a rename.
    CString temp = CString(lpszPathName) + ".new";
    IStorage* out = nullptr;
    HRESULT hr = StgCreateDocfile(OleDocument_Wide(temp).c_str(),
                                  STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &out);
    if (FAILED(hr)) {
        CFileException e = OleDocument_StorageError(hr, lpszPathName);
        ReportSaveLoadException(lpszPathName, &e, TRUE);
        return FALSE;
    }
    try {
        // The items' objects into their storages, then every storage into the new file.
        for (POSITION pos = GetStartPosition(); pos;) GetNextItem(pos)->SaveObject();
        // Items without a loaded object saved nothing above, and their storages are still copied
        // here as they are.
        hr = m_lpRootStg->CopyTo(0, nullptr, nullptr, out);
        if (FAILED(hr)) throw OleDocument_StorageError(hr, lpszPathName);
        IStream* stream = nullptr;
        // After an open, the root also holds the old Contents stream, and CopyTo has just copied
        // it; STGM_CREATE replaces it.
        hr = out->CreateStream(kContentsStream, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE,
                               0, 0, &stream);
        if (FAILED(hr)) throw OleDocument_StorageError(hr, lpszPathName);
        COleStreamFile contents(stream, lpszPathName);
        stream->Release();
        SerializeThrough(&contents, CArchive::store);
        // Releases the stream before the commit, so that everything written to it is part of what
        // is committed.
        contents.Close();
        hr = out->Commit(STGC_DEFAULT);
        if (FAILED(hr)) throw OleDocument_StorageError(hr, lpszPathName);
    } catch (CException& e) {
        // The new file is open for exclusive use and must be released before it can be deleted.
        out->Release();
        ::DeleteFileA(temp);
        ReportSaveLoadException(lpszPathName, &e, TRUE);
        return FALSE;
    }
    // Closes the new file, which could not be moved while open.
    out->Release();
    // Only a complete new file takes the old one's place.
    if (!::MoveFileExA(temp, lpszPathName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Read before DeleteFileA, which can change the last error.
        LONG err = (LONG)GetLastError();
        ::DeleteFileA(temp);
        CFileException e(CFileException::OsErrorToException(err), err, lpszPathName);
        ReportSaveLoadException(lpszPathName, &e, TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Writes the count and then the items. With a compound file an item puts only its number and type
// here, since its data is in its own storage.
void COleDocument::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << (DWORD)m_items.GetCount();
        for (POSITION pos = GetStartPosition(); pos;) ar << GetNextItem(pos);
        return;
    }
    DWORD count = 0;
    ar >> count;
    // Each item adds itself to the document as it loads.
    for (DWORD i = 0; i < count; ++i) ar.ReadObject(RUNTIME_CLASS(COleClientItem));
}

// Documents: their views, titles, paths, loading and saving, and closing.
#include "platform/mfc/cdocument.h"

#include "platform/mfc/carchive.h"
#include "platform/mfc/cdoctemplate.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cview.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/msgbox.h"
#include "platform/mfc/stdids.h"

// Keeps a document's path, title, modified flag and view list in step while it is loaded, saved
// and closed. Loading and saving both run GetFile, SerializeThrough and ReleaseFile, and turn an
// MFC exception into a message and FALSE. The save commands go through DoFileSave or DoSave, which
// settle the name before OnSaveDocument writes. An explicit close and the loss of the last view
// meet in OnCloseDocument, which may delete the object, so a caller must not touch the document
// after it or after RemoveView.
IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

namespace {
const char kAskToSave[] = "Save the changes to %1?";
const char kOpenFailed[] = "Cannot open the file %1.";
const char kSaveFailed[] = "Cannot save the file %1.";
const char kNotFound[] = "The file %1 does not exist.";
const char kAccessDenied[] = "Access to the file %1 was refused.";
const char kDiskFull[] = "The disk is full: %1 was not saved.";
const char kBadFormat[] = "The file %1 is damaged or not of the expected kind.";
const char kShared[] = "The file %1 is in use by another program.";
const char kTooLarge[] = "The file %1 is too large to be opened.";

void Report(LPCSTR format, LPCSTR name) {
    CString text;
    AfxFormatStrings(text, format, &name, 1);
    AfxMessageBox(text, MB_ICONEXCLAMATION);
}

// The file name without its directory.
CString FileTitleOf(LPCSTR path) {
    CString s(path);
    // For "C:\data\a.txt" the last separator is at 7, so the result starts at 8: "a.txt". Without
    // a separator cut stays -1 and the whole string is returned. The colon covers names such as
    // "C:a.txt".
    int cut = -1;
    for (int i = 0; i < s.GetLength(); ++i)
        if (s[i] == '\\' || s[i] == '/' || s[i] == ':') cut = i;
    return s.Mid(cut + 1);
}
}  // namespace

CDocument::CDocument() = default;

// The back pointers are cleared directly: RemoveView would call OnChangedViewList, which can start
// a close in the middle of the destruction.
CDocument::~CDocument() {
    // Views that outlive their document forget it.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    if (m_pDocTemplate) m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCSTR lpszTitle) {
    m_strTitle = lpszTitle;
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU) {
    char full[MAX_PATH];
    // Zero means that the path could not be resolved; the name is then kept as it was given.
    if (!GetFullPathNameA(lpszPathName, MAX_PATH, full, nullptr))
        lstrcpynA(full, lpszPathName, MAX_PATH);
    m_strPathName = full;
    SetTitle(FileTitleOf(full));
    if (bAddToMRU) {
        if (CWinApp* app = AfxGetApp()) app->AddToRecentFileList(m_strPathName);
    }
}

CView* CDocument::GetNextView(POSITION& rPosition) const {
    return static_cast<CView*>(m_viewList.GetNext(rPosition));
}

void CDocument::AddView(CView* pView) {
    // A second entry for the same view would outlive RemoveView, which takes out just one.
    if (m_viewList.Find(pView)) return;
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* pView) {
    POSITION pos = m_viewList.Find(pView);
    if (!pos) return;
    m_viewList.RemoveAt(pos);
    // Cleared before the notification, since that may delete this document.
    pView->m_pDocument = nullptr;
    OnChangedViewList();
}

void CDocument::OnChangedViewList() {
    // The last view gone: so is the document.
    if (m_bAutoDelete && m_viewList.IsEmpty()) {
        OnCloseDocument();
        // The document may be gone by now, so no member may be used after the close.
        return;
    }
    UpdateFrameCounts();
}

void CDocument::UpdateFrameCounts() {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* pView = GetNextView(pos);
        if (CFrameWnd* pFrame = pView->GetParentFrame()) pFrame->OnUpdateFrameTitle(TRUE);
    }
}

// With a NULL sender no view is left out. The position moves on before OnUpdate runs, so it does
// not depend on the view just called.
void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint) {
    for (POSITION pos = GetFirstViewPosition(); pos;) {
        CView* pView = GetNextView(pos);
        if (pView != pSender) pView->OnUpdate(pSender, lHint, pHint);
    }
}

void CDocument::DeleteContents() {}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    // With no path, the next save asks for a name.
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

// The caller owns the file it gets and must hand it to ReleaseFile, which deletes it.
CFile* CDocument::GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError) {
    CFile* pFile = new CFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort) {
    if (bAbort) {
        pFile->Abort();
    } else {
        try {
            // Closing can still fail, so the file object is deleted before the exception goes on
            // to the caller. After this method the pointer is dead in either case.
            pFile->Close();
        } catch (...) {
            delete pFile;
            throw;
        }
    }
    delete pFile;
}

void CDocument::SerializeThrough(CFile* pFile, UINT nMode) {
    // If Serialize throws, bNoFlushOnDelete keeps the archive's destructor from writing to the
    // file during the unwinding. In return, Close must be called on the normal path, or buffered
    // data would be lost.
    CArchive ar(pFile, nMode | CArchive::bNoFlushOnDelete);
    ar.m_pDocument = this;
    ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    Serialize(ar);
    ar.Close();
}

BOOL CDocument::OnOpenDocument(LPCSTR lpszPathName) {
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile) {
        ReportSaveLoadException(lpszPathName, &fe, FALSE);
        return FALSE;
    }
    // Comes after the file is open, so that a failed open leaves the current contents and the
    // modified flag alone.
    DeleteContents();
    SetModifiedFlag(TRUE);  // the contents are in between until the load ends
    CFile* pOpen = pFile;
    try {
        SerializeThrough(pFile, CArchive::load);
        pOpen = nullptr;  // ReleaseFile deletes it whether or not closing fails
        ReleaseFile(pFile, FALSE);
    } catch (CException& e) {
        if (pOpen) ReleaseFile(pOpen, TRUE);
        // Lets the derived class drop whatever was read before the failure.
        DeleteContents();
        ReportSaveLoadException(lpszPathName, &e, FALSE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCSTR lpszPathName) {
    // "a.txt" is first written as "a.txt.new" in the same directory, so that the last step is a
    // plain rename.
    CString temp = CString(lpszPathName) + ".new";
    CFileException fe;
    CFile* pFile =
        GetFile(temp, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile) {
        // The error came from the temporary file; the name the user knows takes its place.
        fe.m_strFileName = lpszPathName;
        ReportSaveLoadException(lpszPathName, &fe, TRUE);
        return FALSE;
    }
    CFile* pOpen = pFile;
    try {
        SerializeThrough(pFile, CArchive::store);
        pFile->Flush();
        pOpen = nullptr;  // ReleaseFile deletes it whether or not closing fails
        ReleaseFile(pFile, FALSE);
    } catch (CException& e) {
        if (pOpen) ReleaseFile(pOpen, TRUE);
        ::DeleteFileA(temp);
        ReportSaveLoadException(lpszPathName, &e, TRUE);
        return FALSE;
    }
    // Only a complete new file takes the old one's place.
    if (!::MoveFileExA(temp, lpszPathName, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // Read at once, because DeleteFileA can overwrite the last error.
        LONG err = (LONG)GetLastError();
        ::DeleteFileA(temp);
        CFileException e(CFileException::OsErrorToException(err), err, lpszPathName);
        ReportSaveLoadException(lpszPathName, &e, TRUE);
        return FALSE;
    }
    SetModifiedFlag(FALSE);
    return TRUE;
}

// Starts with the general message for loading or saving and narrows it by the cause; a cause
// without a case keeps the general one.
void CDocument::ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving) {
    if (e && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;  // the user was told already
    LPCSTR format = bSaving ? kSaveFailed : kOpenFailed;
    if (auto* fe = dynamic_cast<CFileException*>(e)) {
        switch (fe->m_cause) {
            case CFileException::fileNotFound:
            case CFileException::badPath:
                // When saving, a missing path does not mean that the document's file is missing,
                // so the general message stays.
                if (!bSaving) format = kNotFound;
                break;
            case CFileException::accessDenied:
                format = kAccessDenied;
                break;
            case CFileException::sharingViolation:
            case CFileException::lockViolation:
                format = kShared;
                break;
            case CFileException::diskFull:
                format = kDiskFull;
                break;
            case CFileException::endOfFile:
                format = kBadFormat;
                break;
        }
    } else if (auto* ae = dynamic_cast<CArchiveException*>(e)) {
        // CEditView::SerializeRaw throws this cause for a text over its limit. Other archive
        // errors point to a bad file only when loading.
        if (ae->m_cause == CArchiveException::tooLarge)
            format = kTooLarge;
        else if (!bSaving)
            format = kBadFormat;
    }
    Report(format, lpszPathName);
}

void CDocument::OnCloseDocument() {
    // Destroying the frames destroys the views, which must not close the document again.
    BOOL bAutoDelete = m_bAutoDelete;
    m_bAutoDelete = FALSE;
    // The head is read afresh each round, because destroying one frame can take several views off
    // the list.
    while (!m_viewList.IsEmpty()) {
        CView* pView = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* pFrame = pView->GetParentFrame();
        if (pFrame) {
            PreCloseFrame(pFrame);
            pFrame->DestroyWindow();
        } else {
            pView->DestroyWindow();
        }
        // A view whose window is gone without telling us leaves the list here.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == pView) RemoveView(pView);
    }
    m_bAutoDelete = bAutoDelete;
    // Runs once the views are gone, so none of them can draw from emptied data.
    DeleteContents();
    if (m_bAutoDelete) delete this;
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::CanCloseFrame(CFrameWnd*) { return SaveModified(); }

// TRUE means that the caller may go on: nothing to save, saved, or the user chose No. Cancel and a
// failed or abandoned save give FALSE.
BOOL CDocument::SaveModified() {
    if (!IsModified()) return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    if (name.IsEmpty()) name = "Untitled";
    CString prompt;
    LPCSTR arg = name;
    AfxFormatStrings(prompt, kAskToSave, &arg, 1);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL:
            return FALSE;
        case IDYES:
            return DoFileSave();
        default:
            return TRUE;
    }
}

BOOL CDocument::DoFileSave() {
    // INVALID_FILE_ATTRIBUTES has all bits set, the read-only bit too, so it is ruled out before
    // that bit is tested. A path whose file is missing is therefore saved to directly, without
    // asking.
    DWORD attributes =
        m_strPathName.IsEmpty() ? INVALID_FILE_ATTRIBUTES : ::GetFileAttributesA(m_strPathName);
    // No path, or a read-only file: ask for a name.
    if (m_strPathName.IsEmpty() ||
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)))
        return DoSave(nullptr);
    return DoSave(m_strPathName);
}

// An empty name counts as NULL. The dialog starts from the current path, or from a name made of
// the title: "Report #2" is cut at the blank, index 6, and with the extension ".txt" becomes
// "Report.txt". DoPromptFileName then puts the user's choice in newName.
BOOL CDocument::DoSave(LPCSTR lpszPathName, BOOL bReplace) {
    CString newName = lpszPathName ? lpszPathName : "";
    if (newName.IsEmpty()) {
        newName = m_strPathName;
        if (newName.IsEmpty()) {
            newName = m_strTitle;
            // A title is no file name: keep what can be one, and add the template's extension.
            int bad = newName.FindOneOf(" #%;/\\");
            if (bad >= 0) newName = newName.Left(bad);
            CString ext;
            if (m_pDocTemplate && m_pDocTemplate->GetDocString(ext, CDocTemplate::filterExt) &&
                !ext.IsEmpty())
                newName += ext;
        }
        CWinApp* app = AfxGetApp();
        if (!app ||
            !app->DoPromptFileName(newName, AFX_IDS_SAVEFILE, OFN_HIDEREADONLY | OFN_PATHMUSTEXIST,
                                   FALSE, m_pDocTemplate))
            return FALSE;
    }
    if (!OnSaveDocument(newName)) return FALSE;
    // The path changes only after a successful write, so a failed Save As leaves the document tied
    // to its old file.
    if (bReplace) SetPathName(newName);
    return TRUE;
}

void CDocument::OnFileClose() {
    if (!SaveModified()) return;
    // May delete this document, so it has to be the last step.
    OnCloseDocument();
}

void CDocument::OnFileSave() { DoFileSave(); }

void CDocument::OnFileSaveAs() { DoSave(nullptr); }

// A command handled by the document never reaches the template.
BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The script document: New, open through the document, close, and the lock that moves with the
// script's path.
#include "agents/editor/quilldoc.h"

#include "agents/common/agentmessages.h"
#include "agents/editor/mainframe.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "agents/editor/resource.h"
#include "agents/editor/scriptfile.h"
#include "platform/mfc/cdoctemplate.h"
#include "platform/mfc/coleinit.h"
#include "platform/mfc/msgbox.h"

// Ties the script's path to a global-atom lock and tells other windows, by a START and an END
// message, which script this editor has. Opening checks that the lock can be had, reads the text,
// and only then moves the lock, so a failed open leaves the old one in place. New and Close let it
// go. The text is the view's, so loading, clearing and saving are passed on to it, and each of
// these steps copes with there being no view yet.
IMPLEMENT_DYNCREATE(CQuillDoc, CDocument)

BEGIN_MESSAGE_MAP(CQuillDoc, CDocument)
END_MESSAGE_MAP()

CQuillDoc::CQuillDoc()
    : m_nEditorStart(AgentMessage(AgentMsgEditorStart)),
      m_nEditorEnd(AgentMessage(AgentMsgEditorEnd)) {
    // Paired with AfxOleUnlockApp in the destructor: the OLE object count keeps the program
    // running for as long as a document exists.
    EnableAutomation();
    AfxOleLockApp();
}

CQuillDoc::~CQuillDoc() {
    m_lock.Release();
    AfxOleUnlockApp();
}

CQuillView* CQuillDoc::GetQuillView() const {
    POSITION pos = GetFirstViewPosition();
    return pos ? dynamic_cast<CQuillView*>(GetNextView(pos)) : nullptr;
}

HWND CQuillDoc::GetEditorWindow() const {
    CQuillView* pView = GetQuillView();
    CFrameWnd* pFrame = pView ? pView->GetParentFrame() : nullptr;
    return pFrame ? pFrame->m_hWnd : nullptr;
}

// The atom travels in the low word of lParam and the open flag in the high word: atom 0xC001 with
// bOpen TRUE arrives as 0x0001C001.
void CQuillDoc::BroadcastStart(ATOM atom, BOOL bOpen) {
    BroadcastAgentMessage(m_nEditorStart, (WPARAM)GetEditorWindow(), MAKELPARAM(atom, bOpen));
}

void CQuillDoc::BroadcastEnd() {
    BroadcastAgentMessage(m_nEditorEnd, (WPARAM)GetEditorWindow(), 0);
}

// Without a held lock nothing is broadcast, so an untitled script sends no stray END.
void CQuillDoc::DropLock() {
    if (!m_lock.IsHeld()) return;
    m_lock.Release();
    BroadcastEnd();
}

void CQuillDoc::ShowProgramTitle() {
    HWND hFrame = GetEditorWindow();
    CString title;
    if (hFrame && title.LoadString(AFX_IDS_APP_TITLE)) ::SetWindowTextA(hFrame, title);
}

BOOL CQuillDoc::CanTakeLock(LPCSTR lpszPath) {
    CString name = QuillLockName(lpszPath);
    if (!QuillLockNameFits(name)) {
        AfxMessageBox(IDS_PATH_TOO_LONG, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // The script this editor already holds passes before the other editors are asked, so it can be
    // opened or saved again under its own name.
    if (m_lock.Names(name)) return TRUE;
    if (CQuillLock::IsTakenElsewhere(name, GetEditorWindow())) {
        AfxMessageBox(IDS_ALREADY_EDITED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return TRUE;
}

BOOL CQuillDoc::SwitchLock(LPCSTR lpszNewPath, LPCSTR lpszOldPath) {
    CString name = QuillLockName(lpszNewPath);
    // The script's own path in another spelling: the lock stays as it is.
    if (m_lock.Names(name)) return TRUE;
    if (!CanTakeLock(lpszNewPath)) return FALSE;
    // END goes out before the new START, so listeners see the old script closed before the next
    // one is opened.
    BroadcastEnd();
    // The atom held is the old path's: an editor holds at most one.
    (void)lpszOldPath;
    m_lock.Release();
    if (!m_lock.Take(name)) {
        AfxMessageBox(IDS_ALREADY_EDITED, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    BroadcastStart(m_lock.GetAtom(), TRUE);
    return TRUE;
}

BOOL CQuillDoc::OnNewDocument() {
    // The lock goes first, because CDocument::OnNewDocument empties the document through
    // DeleteContents and the untitled script has no path to lock.
    DropLock();
    if (!CDocument::OnNewDocument()) return FALSE;
    if (m_pDocTemplate) m_pDocTemplate->SetDefaultTitle(this);
    ShowProgramTitle();
    return TRUE;
}

BOOL CQuillDoc::OnOpenDocument(LPCSTR lpszPathName) {
    CString name = QuillLockName(lpszPathName);
    if (!CanTakeLock(lpszPathName)) return FALSE;
    BOOL bOpened = FALSE;
    // A script over the editor's limit is refused before the text is touched.
    if (QuillScriptFileSize(lpszPathName) > kQuillMaxScriptSize) {
        AfxMessageBox(IDS_FILE_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
    } else {
        bOpened = CDocument::OnOpenDocument(lpszPathName);
    }
    if (bOpened) {
        QuillSetRecolour();
        // Opening the same script again keeps its lock and sends no messages. For another script
        // the old lock is dropped only now, when the new text has been read.
        if (!m_lock.Names(name)) {
            DropLock();
            m_lock.Take(name);
            BroadcastStart(m_lock.GetAtom(), TRUE);
        }
    } else {
        // The attempt is still announced; no atom is left behind (the editor's own one stays).
        ATOM atom = ::GlobalAddAtomA(name);
        // The temporary atom must live through both messages, as receivers can use it to look up
        // the path. Global atoms are counted, so the delete below takes back just the one
        // reference added above.
        BroadcastStart(atom, FALSE);
        BroadcastEnd();
        if (atom) ::GlobalDeleteAtom(atom);
    }
    return bOpened;
}

void CQuillDoc::OnCloseDocument() {
    m_lock.Release();
    CQuillView* pView = GetQuillView();
    if (!pView) {
        CDocument::OnCloseDocument();
        return;
    }
    BroadcastEnd();
    auto* pFrame = dynamic_cast<CMainFrame*>(pView->GetParentFrame());
    // When the frame is closing, the settings are saved while the view still exists.
    // CDocument::OnCloseDocument then destroys the frame and can delete this document, so no
    // member may be touched after it.
    if (!pFrame || pFrame->IsClosing()) {
        pView->SaveSettings();
        CDocument::OnCloseDocument();
        return;
    }
    // Closing the script leaves the editor open with an untitled one.
    CDocument::OnNewDocument();
    if (m_pDocTemplate) m_pDocTemplate->SetDefaultTitle(this);
    ShowProgramTitle();
}

void CQuillDoc::Serialize(CArchive& ar) {
    // Raw means plain text with no length in front, which keeps a script an ordinary text file.
    if (CQuillView* pView = GetQuillView()) pView->SerializeRaw(ar);
}

void CQuillDoc::DeleteContents() {
    CDocument::DeleteContents();
    // Runs for New and for Open alike. On the first document it can come before the view is there,
    // hence the check.
    if (CQuillView* pView = GetQuillView()) pView->SetWindowText("");
}

BOOL CQuillDoc::DoFileSave() {
    CQuillView* pView = GetQuillView();
    if (!pView) return CDocument::DoFileSave();
    // The result decides whether the caller goes on: FALSE stops the closing or replacing of the
    // script.
    return pView->SaveScript(FALSE);
}

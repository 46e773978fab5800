// The view's file commands: New, Open, Save, Save As, Close, Exit and the recent files, with the
// save question, the syntax check before a script is left, and the lock that follows the path.
#include "agents/editor/mainframe.h"
#include "agents/editor/quilldoc.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "agents/editor/resource.h"
#include "agents/editor/scriptfile.h"
#include "agents/editor/softbreaks.h"
#include "platform/mfc/carchive.h"
#include "platform/mfc/cexception.h"
#include "platform/mfc/cfile.h"
#include "platform/mfc/cfiledialog.h"
#include "platform/mfc/msgbox.h"

void CQuillView::SerializeRaw(CArchive& ar) {
    if (ar.IsStoring()) {
        // A wrapping control may hold soft line breaks (CR CR LF): they are not the script's.
        std::string text = QuillRemoveSoftBreaks(GetText().str());
        ar.Write(text.data(), (UINT)text.size());
        return;
    }
    CFile* pFile = ar.GetFile();
    if (pFile && pFile->GetLength() - pFile->GetPosition() > kQuillMaxScriptSize) {
        AfxMessageBox(IDS_FILE_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        throw CUserException();
    }
    CEditView::SerializeRaw(ar);
}

BOOL CQuillView::PromptScriptName(BOOL bOpen, CString& rPath) {
    CString filter;
    filter.LoadString(IDS_SCRIPT_FILTER);
    // The patterns keep no leading blank, so the dialog matches them; the names stay as written.
    for (int at = filter.Find("| *"); at >= 0; at = filter.Find("| *"))
        filter = filter.Left(at + 1) + filter.Mid(at + 2);
    CFileDialog dlg(bOpen, bOpen ? "scr" : nullptr, bOpen ? nullptr : (LPCSTR)rPath,
                    bOpen ? OFN_HIDEREADONLY : (OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT), filter,
                    this);
    if (dlg.DoModal() != IDOK) return FALSE;
    rPath = dlg.GetPathName();
    return TRUE;
}

BOOL CQuillView::SaveChangesFirst(BOOL bOpening) {
    CQuillDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->IsModified()) return TRUE;
    CString question = "Do you want to save changes to ";
    if (pDoc->GetPathName().IsEmpty())
        question += "UNTITLED?";
    else
        question += pDoc->GetPathName() + (bOpening ? " ?" : "");
    switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION)) {
        case IDCANCEL:
            return FALSE;
        case IDYES:
            // A save that the check stopped, or that failed, keeps the script.
            return SaveScript(TRUE);
        default:
            return TRUE;
    }
}

BOOL CQuillView::SaveScript(BOOL bCheck) {
    CQuillDoc* pDoc = GetDocument();
    if (!pDoc) return FALSE;
    if (pDoc->GetPathName().IsEmpty()) return SaveScriptAs(bCheck);
    if (bCheck && !CheckBeforeLeaving()) return FALSE;
    CString path = pDoc->GetPathName();
    return pDoc->DoSave(path, TRUE);
}

BOOL CQuillView::SaveScriptAs(BOOL bCheck) {
    CQuillDoc* pDoc = GetDocument();
    if (!pDoc) return FALSE;
    if (bCheck && !CheckBeforeLeaving()) return FALSE;
    CString path = pDoc->GetPathName();
    m_dwDialogHelp = QuillHelpContext(ID_FILE_SAVE);
    BOOL bChosen = PromptScriptName(FALSE, path);
    m_dwDialogHelp = 0;
    if (!bChosen) return FALSE;
    if (!pDoc->SwitchLock(path, pDoc->GetPathName())) return FALSE;
    pDoc->SetPathName(path, TRUE);
    // The check ran before the dialog: the save follows without asking again.
    return pDoc->DoSave(path, TRUE);
}

BOOL CQuillView::OpenScript(LPCSTR lpszPath) {
    CQuillDoc* pDoc = GetDocument();
    if (!pDoc || !pDoc->CanTakeLock(lpszPath)) return FALSE;
    // The file is read before anything changes: a failed read keeps the script, its path and
    // its lock.
    std::string text;
    if (UINT message = QuillReadScript(lpszPath, text)) {
        AfxMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (!pDoc->SwitchLock(lpszPath, pDoc->GetPathName())) return FALSE;
    pDoc->SetPathName(lpszPath, TRUE);
    SetWindowText(text.c_str());
    GetEditCtrl().SetModify(FALSE);
    pDoc->SetModifiedFlag(FALSE);
    m_colourState = QuillColourState();
    UpdateCaretPosition();
    QuillSetRecolour();
    return TRUE;
}

void CQuillView::OnFileNew() {
    if (!SaveChangesFirst(FALSE)) return;
    if (CQuillDoc* pDoc = GetDocument()) pDoc->OnNewDocument();
    m_colourState = QuillColourState();
    UpdateCaretPosition();
    QuillSetRecolour();
}

void CQuillView::OnFileOpen() {
    if (!SaveChangesFirst(TRUE)) return;
    CString path;
    m_dwDialogHelp = QuillHelpContext(ID_FILE_OPEN);
    BOOL bChosen = PromptScriptName(TRUE, path);
    m_dwDialogHelp = 0;
    if (bChosen) OpenScript(path);
}

void CQuillView::OnFileSave() { SaveScript(TRUE); }

void CQuillView::OnFileSaveAs() { SaveScriptAs(TRUE); }

void CQuillView::OnFileClose() {
    if (!CheckBeforeLeaving()) return;
    if (CQuillDoc* pDoc = GetDocument()) pDoc->OnFileClose();
}

void CQuillView::OnAppExit() {
    if (!CheckBeforeLeaving()) return;
    if (CFrameWnd* pFrame = GetParentFrame()) pFrame->SendMessage(WM_CLOSE);
}

BOOL CQuillView::OnRecentFile(UINT) {
    // TRUE ends the command here; FALSE lets the application open the entry.
    return !CheckBeforeLeaving();
}

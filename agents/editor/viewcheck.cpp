// The view's syntax check and bracket matching: messages, the caret, and the timed highlight
// during which the script is read-only.
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "agents/editor/resource.h"
#include "platform/mfc/ccmdui.h"
#include "platform/mfc/msgbox.h"

namespace {
// Turns the results of the text-only bracket checks into message boxes, caret moves and a timed
// selection. The matching commands pass the current selection to a check and hand its result to
// ShowBracketResult, which starts a highlight or shows a message. The syntax check goes through
// ReportCheck instead, which leaves its verdict in m_bCheckPassed; CheckBeforeLeaving returns that
// flag to the command that is about to leave the script.
const UINT_PTR kHighlightTimer = 1;
}  // namespace

// The timer id is fixed, so a second highlight restarts the running timer instead of adding
// another.
BOOL CQuillView::SetHighlightTimer(UINT nPeriod) { return SetTimer(kHighlightTimer, nPeriod) != 0; }

void CQuillView::Highlight(int nFrom, int nTo, int nPeriod, int nRestore, int nNoTimer) {
    // The timer comes first: without one, nothing would end the selection or the read-only state.
    if (!SetHighlightTimer((UINT)nPeriod)) {
        AfxMessageBox(IDS_NO_TIMERS, MB_OK | MB_ICONEXCLAMATION);
        if (nNoTimer >= 0) SetCaret(nNoTimer);
        return;
    }
    m_nHighlightTimer = (UINT)kHighlightTimer;
    GetEditCtrl().SetSel(nFrom, nTo);
    m_nSavedCaret = nRestore;
    // Typing during the highlight would replace the selected text and could leave the saved caret
    // offset pointing at the wrong place.
    GetEditCtrl().SetReadOnly(TRUE);
}

void CQuillView::EndHighlight() {
    // A zero id means that no highlight is running, so a repeated call changes nothing.
    if (!m_nHighlightTimer) return;
    SetCaret(m_nSavedCaret);
    KillTimer(m_nHighlightTimer);
    m_nHighlightTimer = 0;
    GetEditCtrl().SetReadOnly(FALSE);
    UpdateCaretPosition();
    QuillSetRecolour();
}

void CQuillView::ShowBracketResult(const QuillBracketResult& result) {
    if (result.Highlights()) {
        Highlight(result.highlightFrom, result.highlightTo, result.period, result.restoreCaret,
                  result.noTimerCaret);
    } else if (result.message) {
        if (result.caret >= 0) SetCaret(result.caret);
        AfxMessageBox((UINT)result.message, MB_OK | MB_ICONEXCLAMATION);
    }
    UpdateCaretPosition();
    QuillSetRecolour();
}

void CQuillView::ReportCheck(int nMessage) {
    QuillCheckReport report = QuillReportCheck(nMessage, m_bExitMode != FALSE);
    CString text, added;
    text.LoadString((UINT)report.message);
    if (report.added && added.LoadString((UINT)report.added)) text += added;
    if (report.yesNo) {
        int answer = AfxMessageBox(text, MB_YESNO | MB_ICONQUESTION);
        m_bCheckPassed = QuillCheckPassedAfter(true, answer == IDYES);
    } else {
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        m_bCheckPassed = FALSE;
    }
}

void CQuillView::CheckSyntax() {
    m_bCheckPassed = TRUE;
    QuillBracketResult result = QuillCheckSyntax(GetText().str());
    if (result.message) {
        if (result.caret >= 0) SetCaret(result.caret);
        ReportCheck(result.message);
    }
    // Exit mode lasts for one check; left set, a later plain check would ask the Yes/No question.
    m_bExitMode = FALSE;
    UpdateCaretPosition();
    QuillSetRecolour();
}

BOOL CQuillView::CheckBeforeLeaving() {
    // With the option off the script counts as passed without being checked, whatever
    // m_bCheckPassed holds from an earlier run.
    if (!m_bSyntaxOnExit) return TRUE;
    m_bExitMode = TRUE;
    CheckSyntax();
    return m_bCheckPassed;
}

void CQuillView::AutoMatchParenthesis() {
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    ShowBracketResult(QuillAutoMatchParenthesis(GetText().str(), start, end));
}

void CQuillView::FindMatchingParenthesis() {
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    ShowBracketResult(QuillFindMatchingParenthesis(GetText().str(), start, end));
}

void CQuillView::FindMatchingAngleBracket() {
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    ShowBracketResult(QuillFindMatchingAngleBracket(GetText().str(), start, end));
}

void CQuillView::OnCheckOnExit() { m_bSyntaxOnExit = !m_bSyntaxOnExit; }

void CQuillView::OnUpdateCheckOnExit(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bSyntaxOnExit); }

void CQuillView::OnAutoMatch() { m_bAutoMatch = !m_bAutoMatch; }

void CQuillView::OnUpdateAutoMatch(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bAutoMatch); }

// The view's primitive commands: a primitive's template put in at the caret, the completion of
// a typed call (F2 and type-ahead), the primitive under the caret, and help on it.
#include "agents/editor/mainframe.h"
#include "agents/editor/primitivecaret.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cwinapp.h"

// Puts primitive templates into the edit control and finds the primitive the caret is on. Both
// insertions work alike: the selection is read first, the new text replaces it, the caret goes to
// the old start plus the offset the insertion gives, and then the caret position and colouring are
// brought up to date. Completion and help look at the line that holds the selection's end.
void CQuillView::OnPrimitive(UINT nID) {
    const QuillPrimitive* p = QuillFindPrimitive((int)nID);
    if (!p || !p->command) return;
    if (CMainFrame* pFrame = GetMainFrame()) pFrame->ShowPrimitive(nID);
    InsertTemplate(p->templ);
}

void CQuillView::SetCaret(int nPos) { GetEditCtrl().SetSel(nPos, nPos); }

void CQuillView::InsertTemplate(LPCSTR lpszTemplate) {
    QuillInsertion insertion = QuillInsertTemplate(lpszTemplate ? lpszTemplate : "");
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    GetEditCtrl().ReplaceSel(insertion.text.c_str(), TRUE);
    // Counts from the start read before ReplaceSel moved the selection: start 40 and an insertion
    // caret of 8 put the caret at 48.
    SetCaret(start + insertion.caret);
    UpdateCaretPosition();
    QuillSetRecolour();
}

void CQuillView::ProvideSyntax() {
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    int line = (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, (WPARAM)end, 0);
    int lineStart = (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)line, 0);
    // The caret goes over as a column: a line starting at 120 and a selection ending at 127 give
    // 7.
    QuillInsertion insertion = QuillProvideSyntax(m_catalogue, LineText(line), end - lineStart);
    if (!insertion.id) return;
    if (CMainFrame* pFrame = GetMainFrame()) pFrame->ShowPrimitive((UINT)insertion.id);
    GetEditCtrl().ReplaceSel(insertion.text.c_str(), TRUE);
    SetCaret(start + insertion.caret);
    UpdateCaretPosition();
    QuillSetRecolour();
}

int CQuillView::PrimitiveUnderCaret() const {
    if (!m_hWnd) return 0;
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    int line = (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, (WPARAM)end, 0);
    int lineStart = (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)line, 0);
    // When the selection begins on an earlier line, the start column passed here is negative.
    return QuillPrimitiveUnderCaret(m_catalogue, LineText(line), start - lineStart,
                                    end - lineStart);
}

void CQuillView::OnHelp() {
    // A dialog's help context comes first; the caret is looked up only when there is none.
    QuillHelpTopic topic = QuillOnHelp(m_dwDialogHelp, m_dwDialogHelp ? 0 : PrimitiveUnderCaret());
    CWinApp* app = AfxGetApp();
    if (!app) return;
    if (topic.index)
        app->WinHelp(0, HELP_INDEX);
    else
        app->WinHelp(topic.context, HELP_CONTEXT);
}

void CQuillView::OnTypeAhead() { m_bTypeAhead = !m_bTypeAhead; }

void CQuillView::OnUpdateTypeAhead(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bTypeAhead); }

// The view's commands that ask through dialogs: find, find next, replace, text not found, go to
// line, run agent, the agent template, colours and tab stops.
#include "agents/editor/catalogue.h"
#include "agents/editor/choosecolordlg.h"
#include "agents/editor/findtextdlg.h"
#include "agents/editor/gotolinedlg.h"
#include "agents/editor/quilldoc.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "agents/editor/resource.h"
#include "agents/editor/runagentdlg.h"
#include "agents/editor/tabstopsdlg.h"
#include "agents/editor/templatedlg.h"
#include "platform/mfc/msgbox.h"

namespace {

// The dialog commands share one pattern: fill the dialog from the view's settings where there are
// any, show it modally with its help context set, then act on what comes back. Find and replace
// take the strings, histories and options back even after a cancel, but search only if the dialog
// was not cancelled and the find string is not empty. They clear m_bNotFound before the search and
// test it afterwards to learn whether it failed. The commands end by asking for a recolour, since
// text, selection or scroll position may have changed.
void CopyList(const CStringList& from, CStringList& to) {
    to.RemoveAll();
    for (POSITION pos = from.GetHeadPosition(); pos;) to.AddTail(from.GetNext(pos));
}

// The view's help context while one of its dialogs is open.
class DialogHelp {
  public:
    // Lives in a block around DoModal, so the context is reset before the results are handled. The
    // destructor sets 0 instead of the earlier value, so two of these must not be nested.
    DialogHelp(CQuillView* pView, UINT nCommand) : m_pView(pView) {
        pView->SetDialogHelp(QuillHelpContext(nCommand));
    }
    ~DialogHelp() { m_pView->SetDialogHelp(0); }

  private:
    CQuillView* m_pView;
};

}  // namespace

// ---- searching

void CQuillView::OnFindNext(LPCSTR lpszFind, BOOL bNext, BOOL bCase) {
    CEditView::OnFindNext(lpszFind, bNext, bCase);
    QuillSetRecolour();
}

void CQuillView::OnReplaceSel(LPCSTR, BOOL bNext, BOOL bCase, LPCSTR lpszReplace) {
    // The search string passed in is ignored in favour of m_strFind, so that member must be
    // current before the call.
    CEditView::OnReplaceSel(m_strFind, bNext, bCase, lpszReplace);
    QuillSetRecolour();
}

void CQuillView::OnReplaceAll(LPCSTR, LPCSTR lpszReplace, BOOL bCase) {
    CEditView::OnReplaceAll(m_strFind, lpszReplace, bCase);
    QuillSetRecolour();
}

void CQuillView::OnTextNotFound(LPCSTR lpszFind) {
    // CEditView's search calls this when nothing matches; the flag carries the failure back to the
    // command, since OnFindNext returns no value.
    m_bNotFound = TRUE;
    CString prefix, suffix;
    prefix.LoadString(IDS_STRING_PREFIX);
    suffix.LoadString(IDS_NOT_FOUND_SUFFIX);
    AfxMessageBox(prefix + "\"" + lpszFind + "\"" + suffix);
    QuillSetRecolour();
}

void CQuillView::OnEditFind() {
    m_bNotFound = FALSE;
    CFindTextDlg dlg(this);
    dlg.m_strFind = m_strFind;
    CopyList(m_findHistory, dlg.m_findHistory);
    dlg.m_bDirectionDown = m_nDirection != 0;
    dlg.m_bMatchCase = m_bMatchCase;
    {
        DialogHelp help(this, ID_EDIT_FIND);
        dlg.DoModal();
    }
    m_strFind = dlg.m_strFind;
    CopyList(dlg.m_findHistory, m_findHistory);
    m_nDirection = dlg.m_bDirectionDown ? 1 : 0;
    m_bMatchCase = dlg.m_bMatchCase;
    if (!m_strFind.IsEmpty() && !dlg.m_bCancelled) {
        OnFindNext(m_strFind, m_nDirection, m_bMatchCase);
        if (dlg.m_bFindNext && !m_bNotFound)
            m_searchWindows.OpenFindNext(this, m_strFind, m_nDirection, m_bMatchCase);
    }
    QuillSetRecolour();
}

void CQuillView::OnEditFindNext() {
    if (!m_strFind.IsEmpty()) OnFindNext(m_strFind, m_nDirection, m_bMatchCase);
    QuillSetRecolour();
}

void CQuillView::OnEditReplace() {
    m_bNotFound = FALSE;
    CReplaceTextDlg dlg(this);
    dlg.m_strFind = m_strFind;
    CopyList(m_findHistory, dlg.m_findHistory);
    dlg.m_strReplace = m_strReplace;
    CopyList(m_replaceHistory, dlg.m_replaceHistory);
    dlg.m_bDirectionDown = m_nDirection != 0;
    dlg.m_bMatchCase = m_bMatchCase;
    {
        DialogHelp help(this, ID_EDIT_REPLACE);
        dlg.DoModal();
    }
    m_strFind = dlg.m_strFind;
    CopyList(dlg.m_findHistory, m_findHistory);
    m_strReplace = dlg.m_strReplace;
    CopyList(dlg.m_replaceHistory, m_replaceHistory);
    m_nDirection = dlg.m_bDirectionDown ? 1 : 0;
    m_bMatchCase = dlg.m_bMatchCase;
    if (!m_strFind.IsEmpty() && !dlg.m_bCancelled) {
        if (dlg.m_bReplaceAll) {
            OnReplaceAll(m_strFind, m_strReplace, m_bMatchCase);
        } else if (dlg.m_bFindNext) {
            OnFindNext(m_strFind, m_nDirection, m_bMatchCase);
            if (!m_bNotFound)
                m_searchWindows.OpenReplace(this, m_strFind, m_strReplace, m_nDirection,
                                            m_bMatchCase);
        } else {
            OnFindNext(m_strFind, m_nDirection, m_bMatchCase);
            // The search leaves its match selected and ReplaceSel overwrites it. Without the test,
            // a failed search would put the replacement over the old selection or at the caret.
            if (!m_bNotFound) GetEditCtrl().ReplaceSel(m_strReplace, TRUE);
        }
    }
    QuillSetRecolour();
}

// ---- go to line

void CQuillView::OnGotoLine() {
    CGotoLineDlg dlg(this);
    INT_PTR result;
    {
        DialogHelp help(this, ID_VIEW_GOTO_LINE);
        result = dlg.DoModal();
    }
    if (result == IDOK) {
        int n = QuillGotoLineNumber(dlg.m_strLine, GetEditCtrl().GetLineCount());
        int first = (int)SendMessage(EM_GETFIRSTVISIBLELINE);
        SendMessage(EM_LINESCROLL, 0, n - first - 1);
        first = (int)SendMessage(EM_GETFIRSTVISIBLELINE);
        int lineHeight = m_tm.tmHeight + m_tm.tmExternalLeading;
        ::SetCaretPos(4, (n - first - 1) * lineHeight + 4);
        int start = (int)SendMessage(EM_LINEINDEX, (WPARAM)(n - 1));
        // Line n stays where the scroll put it.
        GetEditCtrl().SetSel(start, start, TRUE);
        UpdateCaretPosition();
    }
    QuillSetRecolour();
}

// ---- tools

void CQuillView::OnRunAgent() {
    CRunAgentDlg dlg(this);
    // CopyList empties its target first, so an empty history is not copied over whatever list the
    // dialog starts with.
    if (!m_runHistory.IsEmpty()) CopyList(m_runHistory, dlg.m_history);
    {
        DialogHelp help(this, ID_RUN_AGENT);
        dlg.DoModal();
    }
    CopyList(dlg.m_history, m_runHistory);
    QuillSetRecolour();
}

void CQuillView::OnAgentTemplate() {
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    DAdidoTemplateDlg dlg(this);
    INT_PTR result;
    {
        DialogHelp help(this, ID_TOOLS_AGENT_TEMPLATE);
        result = dlg.DoModal();
    }
    if (result == IDOK) {
        GetEditCtrl().ReplaceSel(dlg.MakeSkeleton(), TRUE);
        if (GetDocument()) GetDocument()->UpdateAllViews(nullptr);
    }
    // The offsets taken before the dialog are restored after a cancel and an insertion alike. With
    // the caret at 120, the skeleton goes in at 120 and the caret ends up in front of it.
    GetEditCtrl().SetSel(start, end);
    UpdateCaretPosition();
    QuillSetRecolour();
}

void CQuillView::OnColors() {
    CChooseColorDlg dlg(this);
    INT_PTR result;
    {
        DialogHelp help(this, ID_VIEW_COLORS);
        result = dlg.DoModal();
    }
    if (result == IDOK) {
        // The control's own painting takes the text colour; the pieces come at idle time.
        QuillSetPaintColour(m_colours.text);
        Invalidate(FALSE);
    }
    QuillSetRecolour();
}

void CQuillView::OnSetTabStops() {
    CSetTabStops dlg(this);
    // A stored 32 is shown as 8, and an entered 8 is stored as 32 again; a stored value that is
    // not a multiple of 4 is shown rounded down.
    dlg.m_nTabStops = m_nTabStops / 4;
    INT_PTR result;
    {
        DialogHelp help(this, ID_VIEW_TAB_STOPS);
        result = dlg.DoModal();
    }
    if (result == IDOK) {
        SetTabStops(dlg.m_nTabStops * 4);
        if (GetDocument()) GetDocument()->UpdateAllViews(nullptr);
    }
    QuillSetRecolour();
}

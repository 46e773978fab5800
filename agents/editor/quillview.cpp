// The edit view: construction, its window, the event hooks, the caret's line and column, fonts,
// tab stops and word wrap.
#include "agents/editor/quillview.h"

#include "agents/editor/columns.h"
#include "agents/editor/mainframe.h"
#include "agents/editor/quilldoc.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/resource.h"
#include "platform/mfc/cclientdc.h"
#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cfontdialog.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/msgbox.h"

// Wraps an edit control as the script view: most event hooks let the control act first, then
// refresh the line and column panes and raise the shared recolour flag. The flag costs nothing to
// set repeatedly, since the colouring itself happens once, in QuillIdleColouring, when the program
// is idle. Fonts are kept twice, as handles for the controls and as stored descriptions from which
// OnCreate builds them again. Word wrap is fixed when an edit control is made, so switching it
// replaces the control under the living view.
IMPLEMENT_DYNCREATE(CQuillView, CEditView)

BEGIN_MESSAGE_MAP(CQuillView, CEditView)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CHAR()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_RBUTTONDOWN()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_TIMER()
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheel)
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_COMMAND(ID_EDIT_COPY, OnCopy)
ON_COMMAND(ID_EDIT_CUT, OnCut)
ON_COMMAND(ID_EDIT_SELECTALL, OnSelectAll)
ON_COMMAND(ID_FILE_NEW, OnFileNew)
ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
ON_COMMAND(ID_FILE_SAVE, OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
ON_COMMAND(ID_APP_EXIT, OnAppExit)
ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE4, OnRecentFile)
ON_COMMAND(ID_VIEW_FONT, OnSetFont)
ON_COMMAND(ID_VIEW_PRINTER_FONT, OnSetPrinterFont)
ON_COMMAND(ID_VIEW_MIRROR_FONT, OnMirrorFont)
ON_UPDATE_COMMAND_UI(ID_VIEW_PRINTER_FONT, OnUpdateSetPrinterFont)
ON_UPDATE_COMMAND_UI(ID_VIEW_MIRROR_FONT, OnUpdateMirrorFont)
ON_COMMAND(ID_VIEW_TAB_STOPS, OnSetTabStops)
ON_COMMAND(ID_VIEW_WORD_WRAP, OnWordWrap)
ON_UPDATE_COMMAND_UI(ID_VIEW_WORD_WRAP, OnUpdateWordWrap)
ON_COMMAND(ID_VIEW_COLOR_CODING, OnColorCoding)
ON_UPDATE_COMMAND_UI(ID_VIEW_COLOR_CODING, OnUpdateColorCoding)
ON_COMMAND_RANGE(ID_PRIMITIVE_FIRST, ID_PRIMITIVE_LAST, OnPrimitive)
ON_COMMAND(ID_TOOLS_PROVIDE_SYNTAX, ProvideSyntax)
ON_COMMAND(ID_VIEW_TYPE_AHEAD, OnTypeAhead)
ON_UPDATE_COMMAND_UI(ID_VIEW_TYPE_AHEAD, OnUpdateTypeAhead)
ON_COMMAND(ID_HELP, OnHelp)
ON_COMMAND(ID_DEBUG_CHECK_SYNTAX, CheckSyntax)
ON_COMMAND(ID_DEBUG_CHECK_ON_EXIT, OnCheckOnExit)
ON_UPDATE_COMMAND_UI(ID_DEBUG_CHECK_ON_EXIT, OnUpdateCheckOnExit)
ON_COMMAND(ID_VIEW_AUTO_MATCH, OnAutoMatch)
ON_UPDATE_COMMAND_UI(ID_VIEW_AUTO_MATCH, OnUpdateAutoMatch)
ON_COMMAND(ID_BALANCE_PARENTHESES, AutoMatchParenthesis)
ON_COMMAND(ID_DEBUG_MATCH_PAREN, FindMatchingParenthesis)
ON_COMMAND(ID_DEBUG_MATCH_ANGLE, FindMatchingAngleBracket)
ON_UPDATE_COMMAND_UI(ID_EDIT_FIND_NEXT, OnUpdateFindNext)
ON_COMMAND(ID_EDIT_FIND_NEXT, OnEditFindNext)
ON_COMMAND(ID_EDIT_FIND, OnEditFind)
ON_COMMAND(ID_EDIT_REPLACE, OnEditReplace)
ON_COMMAND(ID_VIEW_GOTO_LINE, OnGotoLine)
ON_COMMAND(ID_RUN_AGENT, OnRunAgent)
ON_COMMAND(ID_TOOLS_AGENT_TEMPLATE, OnAgentTemplate)
ON_COMMAND(ID_VIEW_COLORS, OnColors)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CQuillView::CQuillView()
    : m_cxMargin(::GetSystemMetrics(SM_CXBORDER) + 3),
      m_cyMargin(::GetSystemMetrics(SM_CYBORDER) + 3) {
    // Set before LoadSettings, so that nothing loaded there is overwritten.
    m_nTabStops = 32;
    LoadSettings();
}

CQuillView::~CQuillView() = default;

CQuillDoc* CQuillView::GetDocument() const { return static_cast<CQuillDoc*>(m_pDocument); }

CMainFrame* CQuillView::GetMainFrame() const {
    // NULL before the window exists, and also when the parent frame is of another class; callers
    // must check.
    return m_hWnd ? dynamic_cast<CMainFrame*>(GetParentFrame()) : nullptr;
}

CString CQuillView::GetText() const {
    CString text;
    GetWindowText(text);
    return text;
}

// The end of the selection stands for the caret, as it does in UpdateCaretPosition.
int CQuillView::LineOfCaret() const {
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    return (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, (WPARAM)end, 0);
}

std::string CQuillView::LineText(int nLine) const {
    int start = (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)nLine, 0);
    // EM_LINEINDEX answers -1 for a line the text does not have.
    if (start < 0) return std::string();
    // EM_LINELENGTH takes a character's offset, not a line number, so it gets the line's start.
    int length = (int)::SendMessageA(m_hWnd, EM_LINELENGTH, (WPARAM)start, 0);
    const CString text = GetText();
    const std::string& s = text.str();
    // substr throws when the start lies beyond the text. A start equal to the size is fine and
    // gives an empty last line. The whole text is copied on each call, so avoid this in loops over
    // many lines.
    if (start > (int)s.size()) return std::string();
    return s.substr((size_t)start, (size_t)length);
}

BOOL CQuillView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CEditView::PreCreateWindow(cs)) return FALSE;
    // The wrap setting must be known before the window is made, because an edit control does not
    // change its wrapping when the style is altered later. Wrapping means neither automatic
    // horizontal scrolling nor a horizontal scroll bar.
    if (m_bWordWrap) cs.style &= ~(ES_AUTOHSCROLL | WS_HSCROLL);
    return TRUE;
}

int CQuillView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CEditView::OnCreate(lpcs) == -1) return -1;
    const LOGFONTA& display = QuillDisplayFont();
    // A stored height of 0 means that no font was chosen, and the control keeps the one it has.
    if (display.lfHeight != 0 && m_fontDisplay.CreateFontIndirect(&display))
        SetFont(m_fontDisplay, TRUE);
    const LOGFONTA& printer = QuillPrinterFont();
    if (printer.lfHeight != 0 && m_fontPrinter.CreateFontIndirect(&printer))
        SetPrinterFont(&m_fontPrinter);
    ReadTextMetrics();
    UpdateCaretPosition();
    // Soft line breaks stay off: a wrapped script is saved as it was typed.
    QuillSetRecolour();
    return 0;
}

void CQuillView::OnDestroy() {
    // The search windows keep a pointer to this view: they go with it.
    m_searchWindows.Close();
    // The timer goes while the window it belongs to still exists.
    if (m_nHighlightTimer) KillTimer(m_nHighlightTimer);
    m_nHighlightTimer = 0;
    CEditView::OnDestroy();
}

void CQuillView::OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) {
    CEditView::OnActivateView(bActivate, pActivateView, pDeactiveView);
    QuillSetRecolour();
}

void CQuillView::ReadTextMetrics() {
    CClientDC dc(this);
    HFONT font = GetFont();
    HGDIOBJ old = font ? ::SelectObject(dc.m_hDC, font) : nullptr;
    ::GetTextMetricsA(dc.m_hDC, &m_tm);
    if (old) ::SelectObject(dc.m_hDC, old);
}

// ---- the event hooks

void CQuillView::OnChar(UINT nChar, UINT, UINT) {
    // The control takes the character first, so the text and caret below already include it.
    // ProvideSyntax depends on this: the completion reads the typed blank or comma just before the
    // caret.
    Default();
    // Only what the control took: nothing goes in while a highlight keeps it read-only.
    if (!(GetStyle() & ES_READONLY)) {
        if (nChar == ')' && m_bAutoMatch) AutoMatchParenthesis();
        if ((nChar == ' ' || nChar == ',') && m_bTypeAhead) ProvideSyntax();
    }
    // The control keeps its own modified flag; it is passed on here so that the document asks
    // about saving.
    if (GetEditCtrl().GetModify() && GetDocument()) GetDocument()->SetModifiedFlag();
    UpdateCaretPosition();
    QuillSetRecolour();
}

void CQuillView::OnKeyDown(UINT nChar, UINT, UINT) {
    Default();
    // These keys move the caret without changing the text, so no EN_CHANGE comes to raise the
    // flag.
    if (nChar == VK_UP || nChar == VK_DOWN || nChar == VK_HOME || nChar == VK_END)
        QuillSetRecolour();
    UpdateCaretPosition();
}

void CQuillView::OnLButtonDown(UINT, CPoint) {
    Default();
    UpdateCaretPosition();
    QuillSetRecolour();
}

// The press is not passed on to the control, so the caret and the selection stay where they are.
void CQuillView::OnRButtonDown(UINT, CPoint) {
    if (CFrameWnd* pFrame = GetParentFrame()) ::BringWindowToTop(pFrame->m_hWnd);
}

void CQuillView::OnSize(UINT nType, int, int) {
    Default();
    if (nType == SIZE_RESTORED) {
        // The caption field takes up the room left in the primitives bar, so it is laid out again
        // for the new width.
        if (CMainFrame* pFrame = GetMainFrame()) pFrame->LayoutPrimitiveCaption();
    }
    QuillSetRecolour();
}

void CQuillView::OnHScroll(UINT, UINT, CScrollBar*) {
    Default();
    QuillSetRecolour();
}

void CQuillView::OnVScroll(UINT, UINT, CScrollBar*) {
    Default();
    QuillSetRecolour();
}

LRESULT CQuillView::OnMouseWheel(WPARAM, LPARAM) {
    LRESULT result = Default();
    QuillSetRecolour();
    return result;
}

void CQuillView::OnTimer(UINT nIDEvent) {
    // The highlight's timer is ended here; other timers go on to the control.
    if (m_nHighlightTimer && nIDEvent == m_nHighlightTimer) {
        EndHighlight();
        return;
    }
    Default();
}

void CQuillView::OnChange() {
    // The base class's handling of the change is kept, since this handler takes the notification
    // in its place.
    OnEditChange();
    QuillSetRecolour();
}

void CQuillView::OnCopy() {
    OnEditCopy();
    QuillSetRecolour();
}

void CQuillView::OnCut() {
    GetEditCtrl().Copy();
    GetEditCtrl().Cut();
    QuillSetRecolour();
}

void CQuillView::OnSelectAll() {
    GetEditCtrl().SetSel(0, -1);
    UpdateCaretPosition();
    QuillSetRecolour();
}

void CQuillView::OnUpdateFindNext(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_strFind.IsEmpty()); }

// ---- the status panes

void CQuillView::UpdateCaretPosition() {
    if (!m_hWnd) return;
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    // The caret's line from the control, wherever the caret is scrolled to.
    int line = (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, (WPARAM)end, 0);
    int lineStart = (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)line, 0);
    std::string text = LineText(line);
    // The offset within the line differs from the column once tabs are involved, so the line's
    // text and the tab stops are needed. With a line starting at 120 and the caret at 125, the
    // offset passed is 5.
    int column = QuillCaretColumn(text, end - lineStart, m_nTabStops);
    // The panes are written only when a value changes. This runs after every key and click, and
    // would otherwise set the same texts again.
    if (line + 1 == m_nLastLine && column == m_nLastColumn) return;
    CMainFrame* pFrame = GetMainFrame();
    if (!pFrame) return;
    // Remembered only once a frame is there to show them. If the call in OnCreate finds none, a
    // later call still sees a difference and fills the panes. The control counts lines from 0, the
    // pane from 1.
    m_nLastLine = line + 1;
    m_nLastColumn = column;
    CString lineText, columnText;
    lineText.Format("%d", line + 1);
    columnText.Format("%d", column);
    pFrame->SetLineColumn(lineText, columnText);
}

// ---- fonts and tab stops

void CQuillView::OnSetFont() {
    LOGFONTA lf = {};
    HFONT current = GetFont();
    ::GetObjectA(current ? (HGDIOBJ)current : ::GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
    CFontDialog dlg(&lf, CF_SCREENFONTS, nullptr, this);
    // The help context holds only while the dialog runs, so that help asked for inside it finds
    // the right topic; 0 afterwards restores the normal case.
    m_dwDialogHelp = QuillHelpContext(ID_VIEW_FONT);
    INT_PTR result = dlg.DoModal();
    m_dwDialogHelp = 0;
    if (result == IDOK) {
        LOGFONTA chosen;
        dlg.GetCurrentFont(&chosen);
        // The new font is made in a local object first: if that fails, the old one stays in use.
        // Detach and Attach then hand the handle to the member, which must own it for as long as
        // the control draws with it.
        CFont font;
        if (font.CreateFontIndirect(&chosen)) {
            m_fontDisplay.DeleteObject();
            m_fontDisplay.Attach(font.Detach());
            SetFont(m_fontDisplay, TRUE);
            QuillDisplayFont() = chosen;
            // Without a printer font, printing follows the display font, so the views are updated
            // for the change.
            if (!HasPrinterFont() && GetDocument()) GetDocument()->UpdateAllViews(nullptr);
        }
    }
    // The metrics are read again from whichever font the control now has, even after Cancel.
    ReadTextMetrics();
    QuillSetRecolour();
}

void CQuillView::OnSetPrinterFont() {
    CWinApp* app = AfxGetApp();
    PRINTDLGA pd = {};
    pd.lStructSize = sizeof pd;
    CDC dcPrinter;
    // The dialog needs a real printer context to list that printer's fonts. Each failure has its
    // own message, and the font is left alone.
    if (!app || !app->GetPrinterDeviceDefaults(&pd)) {
        AfxMessageBox(IDS_NO_PRINTER_DEFAULTS, MB_OK | MB_ICONEXCLAMATION);
    } else if (!app->CreatePrinterDC(dcPrinter)) {
        AfxMessageBox(IDS_NO_PRINTER_DC, MB_OK | MB_ICONEXCLAMATION);
    } else {
        CClientDC dcScreen(this);
        int screenY = ::GetDeviceCaps(dcScreen.m_hDC, LOGPIXELSY);
        int screenX = ::GetDeviceCaps(dcScreen.m_hDC, LOGPIXELSX);
        int printerY = dcPrinter.GetDeviceCaps(LOGPIXELSY);
        int printerX = dcPrinter.GetDeviceCaps(LOGPIXELSX);
        LOGFONTA lf = {};
        if (HasPrinterFont()) {
            ::GetObjectA(m_fontPrinter.m_hObject, sizeof lf, &lf);
            // The kept font is measured in printer dots, while the dialog expects screen units. At
            // 600 dots an inch on the printer and 96 on the screen, a height of -100 becomes -100
            // * 96 / 600 = -16. Width is scaled the same way by the horizontal resolutions.
            lf.lfHeight = ::MulDiv(lf.lfHeight, screenY, printerY);
            lf.lfWidth = ::MulDiv(lf.lfWidth, screenX, printerX);
        } else {
            HFONT current = GetFont();
            ::GetObjectA(current ? (HGDIOBJ)current : ::GetStockObject(SYSTEM_FONT), sizeof lf,
                         &lf);
        }
        CFontDialog dlg(&lf, CF_PRINTERFONTS, &dcPrinter, this);
        m_dwDialogHelp = QuillHelpContext(ID_VIEW_PRINTER_FONT);
        INT_PTR result = dlg.DoModal();
        m_dwDialogHelp = 0;
        if (result == IDOK) {
            LOGFONTA chosen;
            dlg.GetCurrentFont(&chosen);
            // Back to printer dots, the reverse of the scaling above: -16 * 600 / 96 = -100. The
            // stored description below is taken after this, so it too is in printer dots and
            // OnCreate can use it unscaled.
            chosen.lfHeight = ::MulDiv(chosen.lfHeight, printerY, screenY);
            chosen.lfWidth = ::MulDiv(chosen.lfWidth, printerX, screenX);
            CFont font;
            if (font.CreateFontIndirect(&chosen)) {
                m_fontPrinter.DeleteObject();
                m_fontPrinter.Attach(font.Detach());
                SetPrinterFont(&m_fontPrinter);
                QuillPrinterFont() = chosen;
                if (GetDocument()) GetDocument()->UpdateAllViews(nullptr);
            }
        }
    }
    QuillSetRecolour();
}

void CQuillView::OnMirrorFont() {
    if (HasPrinterFont()) {
        // The view lets go of the font before it is deleted, so it never prints with a dead
        // handle.
        SetPrinterFont(nullptr);
        m_fontPrinter.DeleteObject();
        // Height 0 marks the stored font as not set, so the next start also prints with the
        // display font.
        QuillPrinterFont().lfHeight = 0;
        if (GetDocument()) GetDocument()->UpdateAllViews(nullptr);
    }
    QuillSetRecolour();
}

void CQuillView::OnUpdateSetPrinterFont(CCmdUI* pCmdUI) { pCmdUI->SetCheck(HasPrinterFont()); }

void CQuillView::OnUpdateMirrorFont(CCmdUI* pCmdUI) { pCmdUI->SetCheck(!HasPrinterFont()); }

// ---- word wrap

BOOL CQuillView::IsWordWrap() const { return (GetStyle() & ES_AUTOHSCROLL) == 0; }

void CQuillView::OnWordWrap() {
    SetWordWrap(!IsWordWrap());
    // Read back instead of assumed: if the new control could not be made, the setting stays with
    // the old state.
    m_bWordWrap = IsWordWrap();
}

void CQuillView::OnUpdateWordWrap(CCmdUI* pCmdUI) { pCmdUI->SetCheck(IsWordWrap()); }

BOOL CQuillView::SetWordWrap(BOOL bWrap) {
    // The negations reduce both values to 0 or 1, so any nonzero bWrap counts as TRUE. An
    // unchanged state needs no new control.
    if (!bWrap == !IsWordWrap()) return TRUE;
    HFONT font = GetFont();
    CString text = GetText();
    int id = GetDlgCtrlID();
    HWND hParent = ::GetParent(m_hWnd);
    CRect rect;
    GetWindowRect(&rect);
    ::MapWindowPoints(nullptr, hParent, reinterpret_cast<POINT*>(&rect), 2);
    // Created hidden, so that the half-prepared control does not show beside the old one;
    // ShowWindow below reveals it when it is ready.
    DWORD style = GetStyle() & ~(ES_AUTOHSCROLL | WS_HSCROLL | WS_VISIBLE);
    if (!bWrap) style |= ES_AUTOHSCROLL | WS_HSCROLL;
    HWND hNew = ::CreateWindowExA(GetExStyle(), "EDIT", nullptr, style, rect.left, rect.top,
                                  rect.Width(), rect.Height(), hParent, (HMENU)(INT_PTR)id,
                                  AfxGetInstanceHandle(), nullptr);
    // Up to this point the old control is untouched, so a failure costs nothing.
    if (!hNew) return FALSE;
    ::SendMessageA(hNew, EM_LIMITTEXT, nMaxSize, 0);
    ::SendMessageA(hNew, WM_SETFONT, (WPARAM)font, FALSE);
    ::SetWindowTextA(hNew, text);
    // The modified flag, selection and focus must be read now, while GetEditCtrl still means the
    // old control.
    BOOL bModified = GetEditCtrl().GetModify();
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    BOOL bHadFocus = ::GetFocus() == m_hWnd;
    // The old control lets go of the view before it goes, so the view lives on in the new one.
    HWND hOld = UnsubclassWindow();
    ::SetWindowLongPtrA(hOld, GWLP_ID, id + 1);
    ::ShowWindow(hOld, SW_HIDE);
    ::DestroyWindow(hOld);
    // From here m_hWnd and GetEditCtrl mean the new control, so the calls that follow must come
    // after this one.
    SubclassWindow(hNew);
    GetEditCtrl().LimitText((int)nMaxSize);
    // A fresh control starts out unmodified; without this, unsaved changes would no longer be
    // known to it.
    GetEditCtrl().SetModify(bModified);
    // Tab stops belong to the control, not the text, and have to be set again.
    SetTabStops(m_nTabStops);
    GetEditCtrl().SetSel(start, end);
    ShowWindow(SW_SHOW);
    SetWindowPos(nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    if (bHadFocus) SetFocus();
    if (GetDocument()) GetDocument()->UpdateAllViews(nullptr);
    QuillSetRecolour();
    return TRUE;
}

// ---- idle

BOOL QuillIdleColouring(CWnd* pMainWnd) {
    auto* pFrame = dynamic_cast<CFrameWnd*>(pMainWnd);
    if (!pFrame || !pFrame->m_hWnd) return FALSE;
    auto* pView = dynamic_cast<CQuillView*>(pFrame->GetActiveView());
    if (!pView || !pView->m_hWnd) return FALSE;
    // Comes before the flag is tested, so that scrolling noticed here can still ask for colouring
    // in the same pass.
    pView->NoteScrolling();
    if (!QuillNeedsRecolour()) return FALSE;
    pView->PaintColorCoding();
    // Cleared after the painting, so requests raised by the painting itself are dropped and do not
    // start an endless round. TRUE asks for one more idle call, which finds the flag down and
    // returns FALSE unless something new has happened.
    QuillSetRecolour(FALSE);
    return TRUE;
}

// The editor's main frame: its bars, the status panes, the families and primitives, its place
// on the screen, and the colour it hands the edit control.
#include "agents/editor/mainframe.h"

#include "agents/editor/catalogue.h"
#include "agents/editor/editlock.h"
#include "agents/editor/placement.h"
#include "agents/editor/quilldoc.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "agents/editor/resource.h"
#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cwinapp.h"

// PreCreateWindow runs before the window exists and settles its class, its rectangle and the two
// bar flags; OnCreate then reads those flags while it builds the bars. Later calls store the
// current family, primitive, line and column in members, and the update handlers copy these into
// buttons and panes whenever the framework asks. Lock and help queries are answered from the
// active document or view and fall back to 0 or default handling without one. OnClose brackets the
// base class's closing with a flag that other code can read through IsClosing.
IMPLEMENT_DYNCREATE(CMainFrame, CFrameWndEx)

// A static copy: message map entries keep the address of the number's variable.
static UINT s_nTooltipActivated = QuillTooltipActivatedMessage();
static UINT s_nLockQuery = QuillLockQueryMessage();

// The family range uses the EX form, whose handler returns a BOOL: FALSE from OnSelectFamily lets
// the command travel on to other targets.
BEGIN_MESSAGE_MAP(CMainFrame, CFrameWndEx)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_CTLCOLOR()
ON_COMMAND_EX_RANGE(ID_FAMILY_FIRST, ID_FAMILY_LAST, OnSelectFamily)
ON_UPDATE_COMMAND_UI_RANGE(ID_FAMILY_FIRST, ID_FAMILY_LAST, OnUpdateFamily)
ON_UPDATE_COMMAND_UI_RANGE(ID_PRIMITIVE_FIRST, ID_PRIMITIVE_LAST, OnUpdatePrimitive)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_OVR, OnUpdateOverwrite)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_LINE, OnUpdateLine)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_COLUMN, OnUpdateColumn)
ON_COMMAND(ID_VIEW_FAMILY_BAR, OnViewFamilyBar)
ON_COMMAND(ID_VIEW_PRIMITIVE_BAR, OnViewPrimitiveBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_FAMILY_BAR, OnUpdateViewFamilyBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_PRIMITIVE_BAR, OnUpdateViewPrimitiveBar)
ON_UPDATE_COMMAND_UI(ID_APP_EXIT, OnUpdateAppExit)
ON_COMMAND(ID_HELP_INDEX, OnHelpIndex)
ON_COMMAND(ID_HELP_USING, OnHelpUsing)
ON_COMMAND(ID_CONTEXT_HELP, OnContextHelp)
ON_REGISTERED_MESSAGE(s_nTooltipActivated, OnTooltipActivated)
ON_REGISTERED_MESSAGE(s_nLockQuery, OnLockQuery)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_MESSAGE(WM_HELP, OnHelpKey)
END_MESSAGE_MAP()

namespace {
// A separator takes no image, so the remaining ids must stay in the order of the images in the
// IDR_MAINFRAME bitmap.
const UINT kEnvironmentButtons[] = {ID_FILE_NEW,
                                    ID_FILE_OPEN,
                                    ID_FILE_SAVE,
                                    ID_SEPARATOR,
                                    ID_EDIT_CUT,
                                    ID_EDIT_COPY,
                                    ID_EDIT_PASTE,
                                    ID_SEPARATOR,
                                    ID_FILE_PRINT,
                                    ID_SEPARATOR,
                                    ID_DEBUG_MATCH_PAREN,
                                    ID_DEBUG_MATCH_ANGLE,
                                    ID_TOOLS_PROVIDE_SYNTAX,
                                    ID_SEPARATOR,
                                    ID_CONTEXT_HELP};

// The first pane is the message pane that WM_SETMESSAGESTRING writes to; the others are found by
// id when their update handlers run.
const UINT kIndicators[] = {ID_SEPARATOR,       ID_INDICATOR_OVR,  ID_INDICATOR_CAPS,
                            ID_INDICATOR_NUM,   ID_INDICATOR_SCRL, ID_INDICATOR_LINE,
                            ID_INDICATOR_COLUMN};

// The syntax line of a primitive, the prompt of a family: the text before the line break.
CString TextBeforeBreak(UINT nID) {
    // With "Open\nOpen a file" Find gives 4 and Left(4) returns "Open"; without a break Find gives
    // -1 and the whole text is returned. An id with no string gives an empty text.
    CString s;
    s.LoadString(nID);
    int nl = s.Find('\n');
    return nl < 0 ? s : s.Left(nl);
}
}  // namespace

CMainFrame::CMainFrame() = default;

CMainFrame::~CMainFrame() = default;

// Null when no view is active or the active one is of another class, so callers test the result.
CQuillView* CMainFrame::GetQuillView() const { return dynamic_cast<CQuillView*>(GetActiveView()); }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWndEx::PreCreateWindow(cs)) return FALSE;
    // The library's frame class under the editors' own name, by which they find each other.
    HINSTANCE hInst = AfxGetInstanceHandle();
    // The base call above has put the library's class name in cs, and that class is copied here
    // with its window procedure and styles; only the instance and name change. The first lookup
    // finds the class if it is already registered, because registering the same name twice would
    // fail.
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInst, kQuillFrameClass, &wc)) {
        if (!::GetClassInfoA(hInst, cs.lpszClass, &wc)) return FALSE;
        wc.hInstance = hInst;
        wc.lpszClassName = kQuillFrameClass;
        if (!::RegisterClassA(&wc)) return FALSE;
    }
    cs.lpszClass = kQuillFrameClass;
    QuillPlacement placement;
    // The bar flags are taken whenever the record loads, but the rectangle only when it can be
    // fitted on a screen; otherwise the position and size already in cs stand.
    if (QuillReadPlacement(placement)) {
        m_bFamilyBarVisible = placement.familyBar;
        m_bPrimitiveBarVisible = placement.primitiveBar;
        RECT rect = placement.rect;
        if (QuillPlaceOnScreen(rect)) {
            cs.x = rect.left;
            cs.y = rect.top;
            cs.cx = rect.right - rect.left;
            cs.cy = rect.bottom - rect.top;
        }
    }
    return TRUE;
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpcs) {
    if (CFrameWndEx::OnCreate(lpcs) == -1) return -1;
    if (!m_wndToolBar.Create(this) || !m_wndToolBar.LoadBitmap(IDR_MAINFRAME) ||
        !m_wndToolBar.SetButtons(kEnvironmentButtons,
                                 (int)(sizeof kEnvironmentButtons / sizeof(UINT))))
        return -1;
    // A bar that starts hidden is still created and loaded, so showing it later needs only
    // ToggleBar. Any failure returns -1, which makes Windows abandon the frame.
    if (!m_wndFamilyBar.Create(this, WS_CHILD | CBRS_TOP | (m_bFamilyBarVisible ? WS_VISIBLE : 0),
                               IDW_FAMILY_BAR) ||
        !m_wndFamilyBar.LoadFamilies())
        return -1;
    if (!m_wndPrimitiveBar.Create(this,
                                  WS_CHILD | CBRS_TOP | (m_bPrimitiveBarVisible ? WS_VISIBLE : 0),
                                  IDW_PRIMITIVE_BAR) ||
        !m_wndPrimitiveBar.LoadFamily(ID_FAMILY_FIRST) || !m_wndPrimitiveBar.CreateCaption())
        return -1;
    CRect client;
    GetClientRect(&client);
    m_wndPrimitiveBar.LayoutCaption(client.Width(), TRUE);
    if (!m_wndStatusBar.Create(this) ||
        !m_wndStatusBar.SetIndicators(kIndicators, (int)(sizeof kIndicators / sizeof(UINT))))
        return -1;
    // OnCtlColor leaves the colouring to the base class as long as there is no such brush.
    QuillSetWindowBrush(::CreateSolidBrush(::GetSysColor(COLOR_WINDOW)));
    RecalcLayout();
    return 0;
}

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // An untitled script shows only the program's title.
    CDocument* pDoc = GetActiveDocument();
    if (pDoc && pDoc->GetPathName().IsEmpty()) {
        UpdateFrameTitleForDocument(nullptr);
        return;
    }
    CFrameWndEx::OnUpdateFrameTitle(bAddToTitle);
}

void CMainFrame::ShowPrimitive(UINT nID) {
    // Sent, not posted, so pane 0 has changed by the time this returns. The button's check follows
    // at the next command update, when OnUpdatePrimitive compares ids.
    SendMessage(WM_SETMESSAGESTRING, nID);
    if (m_wndPrimitiveBar.GetCaption().m_hWnd)
        m_wndPrimitiveBar.GetCaption().SetWindowText(TextBeforeBreak(nID));
    m_nCurrentPrimitive = nID;
}

void CMainFrame::SetLineColumn(LPCSTR lpszLine, LPCSTR lpszColumn) {
    // The strings are stored first because OnUpdateLine and OnUpdateColumn read them during the
    // message sent below. Before the status bar exists they are just kept for its first update.
    m_strLine = lpszLine;
    m_strColumn = lpszColumn;
    if (!m_wndStatusBar.m_hWnd) return;
    // Sending the idle update directly runs the pane handlers at once, and UpdateWindow paints the
    // result without waiting for the message queue to empty.
    m_wndStatusBar.SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    m_wndStatusBar.UpdateWindow();
}

BOOL CMainFrame::OnSelectFamily(UINT nID) {
    if (!QuillFindFamily((int)nID)) return FALSE;
    SendMessage(WM_SETMESSAGESTRING, nID);
    // The current primitive belonged to the family being left; 0 leaves every primitive button
    // unchecked.
    m_nCurrentPrimitive = 0;
    m_nCurrentFamily = nID;
    if (m_wndPrimitiveBar.LoadFamily(nID)) {
        // The new family's buttons can need different room, so the caption is laid out again, and
        // the syntax line ShowPrimitive left in it is cleared.
        LayoutPrimitiveCaption();
        m_wndPrimitiveBar.GetCaption().SetWindowText("");
        m_wndPrimitiveBar.Invalidate();
    }
    return TRUE;
}

void CMainFrame::LayoutPrimitiveCaption() {
    if (!m_wndPrimitiveBar.m_hWnd) return;
    CRect client;
    GetClientRect(&client);
    m_wndPrimitiveBar.LayoutCaption(client.Width(), FALSE);
}

void CMainFrame::OnUpdateFamily(CCmdUI* pCmdUI) {
    // One handler serves the whole range: m_nID is the button being asked about, so at most one
    // family shows as checked.
    pCmdUI->SetCheck(pCmdUI->m_nID == m_nCurrentFamily);
}

void CMainFrame::OnUpdatePrimitive(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck(pCmdUI->m_nID == m_nCurrentPrimitive);
}

void CMainFrame::OnUpdateOverwrite(CCmdUI* pCmdUI) {
    // The edit control always inserts.
    pCmdUI->Enable(FALSE);
}

void CMainFrame::OnUpdateLine(CCmdUI* pCmdUI) {
    // A disabled status pane draws no text, so it is enabled before the text is set.
    pCmdUI->Enable();
    pCmdUI->SetText(m_strLine);
}

void CMainFrame::OnUpdateColumn(CCmdUI* pCmdUI) {
    pCmdUI->Enable();
    pCmdUI->SetText(m_strColumn);
}

void CMainFrame::ToggleBar(CControlBar& bar) {
    // The bar's own style bit is tested, which stays right even while the frame itself is hidden.
    // RecalcLayout then gives the freed room to the view or takes it back.
    bar.ShowWindow((bar.GetStyle() & WS_VISIBLE) ? SW_HIDE : SW_SHOWNORMAL);
    RecalcLayout();
}

void CMainFrame::OnViewFamilyBar() { ToggleBar(m_wndFamilyBar); }

void CMainFrame::OnViewPrimitiveBar() { ToggleBar(m_wndPrimitiveBar); }

void CMainFrame::OnUpdateViewFamilyBar(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck((m_wndFamilyBar.GetStyle() & WS_VISIBLE) != 0);
}

void CMainFrame::OnUpdateViewPrimitiveBar(CCmdUI* pCmdUI) {
    pCmdUI->SetCheck((m_wndPrimitiveBar.GetStyle() & WS_VISIBLE) != 0);
}

// Handling the update without changing anything ends its routing here, so no later target gets to
// alter the item.
void CMainFrame::OnUpdateAppExit(CCmdUI*) {}

LRESULT CMainFrame::OnTooltipActivated(WPARAM, LPARAM) {
    // A tip leaves a hole in the coloured text.
    QuillSetRecolour();
    return 0;
}

LRESULT CMainFrame::OnLockQuery(WPARAM wParam, LPARAM) {
    // No document, or one of another class, counts as not holding the lock and answers 0.
    auto* pDoc = dynamic_cast<CQuillDoc*>(GetActiveDocument());
    return pDoc && pDoc->HoldsLock((ATOM)wParam) ? 1 : 0;
}

LRESULT CMainFrame::OnHelpHitTest(WPARAM, LPARAM) {
    CQuillView* pView = GetQuillView();
    // 0 tells the framework that there is no help context here.
    return pView ? (LRESULT)QuillHelpHitTest(pView->PrimitiveUnderCaret()) : 0;
}

LRESULT CMainFrame::OnHelpKey(WPARAM, LPARAM) {
    // F1 in a dialog of a command reaches its owner here: the command's help.
    CQuillView* pView = GetQuillView();
    // TRUE marks the key as handled. In all other cases Default() passes the message on with its
    // original parameters.
    if (pView && pView->GetDialogHelp()) {
        pView->OnHelp();
        return TRUE;
    }
    return Default();
}

HBRUSH CMainFrame::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
    // The edit control draws in the paint colour: writable it asks for an edit's colours,
    // read-only (during a highlight) for a static's.
    CQuillView* pView = GetQuillView();
    // Handles are compared because pWnd may be a temporary wrapper object. Statics other than the
    // view fall through to the base class.
    BOOL bView = pView && pWnd && pWnd->m_hWnd == pView->m_hWnd;
    HBRUSH brush = QuillGetWindowBrush();
    if (brush && (nCtlColor == CTLCOLOR_MSGBOX || nCtlColor == CTLCOLOR_EDIT ||
                  (nCtlColor == CTLCOLOR_STATIC && bView))) {
        pDC->SetTextColor(QuillGetPaintColour());
        // The background behind the characters comes from this colour and the rest of the control
        // from the brush, so both use the window colour. Windows does not delete a returned brush,
        // so the same one can be handed out each time.
        pDC->SetBkColor(::GetSysColor(COLOR_WINDOW));
        return brush;
    }
    return CFrameWndEx::OnCtlColor(pDC, pWnd, nCtlColor);
}

void CMainFrame::OnClose() {
    // Set before the base call, since the script is closed inside it and IsClosing must already
    // say so.
    m_bClosing = TRUE;
    // A completed close destroys the window and may delete this object, so the handle is kept in a
    // local. The test below touches no member until the handle is known to belong to this frame
    // still; comparing with the permanent map also rules out a handle reused by another window.
    HWND hWnd = m_hWnd;
    CFrameWndEx::OnClose();
    // Still here: the user kept the editor open, and a later Close leaves only the script.
    if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this) m_bClosing = FALSE;
}

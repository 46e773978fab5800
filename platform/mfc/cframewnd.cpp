// Frame windows: creation from resources, the view and the control bars' layout, prompts,
// command routing, closing, dropped files, context help and print preview.
#include "platform/mfc/cframewnd.h"

#include <algorithm>

#include "platform/mfc/ccmdui.h"
#include "platform/mfc/ccontrolbar.h"
#include "platform/mfc/ccreatecontext.h"
#include "platform/mfc/cdialogbar.h"
#include "platform/mfc/cdocument.h"
#include "platform/mfc/cpreviewview.h"
#include "platform/mfc/cview.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/dlgtemplate.h"
#include "platform/mfc/stdids.h"

// Runs a frame window from its creation to its deletion. LoadFrame calls Create, whose window
// creation comes back through OnCreate to make the view; InitialUpdateFrame then activates the
// view and shows the frame. The active view decides where commands, the focus, the title and
// closing go. RecalcLayout gives the space the bars leave to the child whose id is
// AFX_IDW_PANE_FIRST, and print preview works by swapping that id between the view and the
// preview. Help mode runs a message loop of its own.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_CLOSE()
ON_WM_DROPFILES()
ON_WM_MENUSELECT()
ON_WM_ENTERIDLE()
ON_WM_SYSCOLORCHANGE()
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
ON_MESSAGE(WM_QUERYENDSESSION, OnQueryEndSession)
ON_MESSAGE(WM_ENDSESSION, OnEndSession)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace {
const char kIdlePrompt[] = "For Help, press F1";
const char kHelpModePrompt[] = "Select an object on which to get Help";

const DialogTemplateBuilder& PreviewBarTemplate() {
    // Built on the first call and kept, so the template stays valid for every later preview.
    static const DialogTemplateBuilder t = [] {
        DialogTemplateBuilder b("", 330, 16, WS_CHILD);
        short x = 4;
        struct {
            WORD id;
            const char* text;
        } buttons[] = {{AFX_ID_PREVIEW_PRINT, "&Print..."},
                       {AFX_ID_PREVIEW_NEXT, "&Next Page"},
                       {AFX_ID_PREVIEW_PREV, "Pre&v Page"},
                       {AFX_ID_PREVIEW_NUMPAGE, "&Two Page"},
                       {AFX_ID_PREVIEW_CLOSE, "&Close"}};
        for (const auto& button : buttons) {
            b.Add("BUTTON", button.id, BS_PUSHBUTTON | WS_TABSTOP, x, 2, 50, 12, button.text);
            // Each button is 50 units wide with a gap of 4, so they start at 4, 58, 112, 166 and
            // 220.
            x += 54;
        }
        return b;
    }();
    return t;
}
}  // namespace

LPCSTR AfxFrameOrViewClass() {
    static const char name[] = "AfxFrameOrView";
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    // The lookup fails until the class is registered, so registration happens on the first call
    // only.
    if (!::GetClassInfoA(hInst, name, &wc)) {
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInst;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        // A system colour used as a class brush is given as its index plus one, since 0 would mean
        // no brush.
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = name;
        ::RegisterClassA(&wc);
    }
    return name;
}

CFrameWnd::CFrameWnd() { m_bAutoMenuEnable = TRUE; }

CFrameWnd::~CFrameWnd() = default;

void CFrameWnd::PostNcDestroy() {
    CWinApp* app = AfxGetApp();
    // The main window gone, the program ends.
    if (app && app->m_pMainWnd == this) {
        // OnClose tests this pointer to learn whether the frame is gone, so it must be cleared
        // before the object is deleted.
        app->m_pMainWnd = nullptr;
        ::PostQuitMessage(0);
    }
    // Must stay last: no member may be touched after it. Frames held by another owner clear
    // m_bAutoDelete.
    if (m_bAutoDelete) delete this;
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClass();
    return TRUE;
}

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR lpszMenuName, DWORD dwExStyle,
                       CCreateContext* pContext) {
    m_strTitle = lpszWindowName;
    HMENU hMenu = lpszMenuName ? ::LoadMenuA(AfxGetResourceHandle(), lpszMenuName) : nullptr;
    int cx = rect.right - rect.left, cy = rect.bottom - rect.top;
    // rectDefault has CW_USEDEFAULT on the left and 0 on the right, so the difference means
    // nothing as a width; the system picks the size as well as the place.
    if (rect.left == CW_USEDEFAULT) cx = cy = CW_USEDEFAULT;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, cx, cy,
                  pParentWnd ? pParentWnd->m_hWnd : nullptr, hMenu, pContext)) {
        // A frame whose window was made and destroyed again is already gone (PostNcDestroy).
        if (!LastCreateMadeWindow()) {
            // No window took the menu over, so it is freed here. PostNcDestroy then ends the frame
            // just as a destroyed window would, which is why a caller must not use an
            // auto-deleting frame after FALSE.
            if (hMenu) ::DestroyMenu(hMenu);
            PostNcDestroy();
        }
        return FALSE;
    }
    return TRUE;
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd,
                          CCreateContext* pContext) {
    // One id names the frame's title string, menu, accelerators, icon and help topic. The menu,
    // accelerators and icon may each be missing.
    m_nIDHelp = nIDResource;
    HINSTANCE hRes = AfxGetResourceHandle();
    CString full;
    CString title;
    if (full.LoadString(nIDResource)) {
        // Only the part before the first line break is the title: "Editor\nText" gives "Editor".
        int nl = full.Find('\n');
        title = nl < 0 ? full : full.Left(nl);
    }
    LPCSTR menu = ::FindResourceA(hRes, MAKEINTRESOURCEA(nIDResource), (LPCSTR)RT_MENU)
                      ? MAKEINTRESOURCEA(nIDResource)
                      : nullptr;
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, menu, 0, pContext))
        return FALSE;  // the frame is gone
    // Loaded only after Create has succeeded, because a failed Create may have deleted the object.
    m_hAccelTable = ::LoadAcceleratorsA(hRes, MAKEINTRESOURCEA(nIDResource));
    if (HICON icon = ::LoadIconA(hRes, MAKEINTRESOURCEA(nIDResource))) {
        SendMessage(WM_SETICON, ICON_BIG, (LPARAM)icon);
        SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)icon);
    }
    // With a context the views are left for InitialUpdateFrame, which sends the same message once
    // the document is ready.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // The create parameter is the context that Create handed to CreateEx. Returning -1 makes the
    // system destroy the window, and the creation fails.
    if (!OnCreateClient(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams))) return -1;
    // The derived frame makes its bars after this: the idle prompt goes to them once they are.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A frame without a context or view class is valid: it simply has no view.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    CObject* pObject = pContext->m_pNewViewClass->CreateObject();
    auto* pView = dynamic_cast<CWnd*>(pObject);
    // The class may make no object, or one that is not a window; the delete covers both, as
    // deleting null does nothing.
    if (!pView) {
        delete pObject;
        return nullptr;
    }
    // Created with no size, since RecalcLayout places it. The id is what later finds it as the
    // main pane.
    if (!pView->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, 0, 0, 0, 0, m_hWnd,
                         (HMENU)(UINT_PTR)nID, pContext)) {
        // A view whose window came and went deleted itself in PostNcDestroy.
        if (!LastCreateMadeWindow()) delete pView;
        return nullptr;
    }
    return pView;
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* pView = nullptr;
    if (!m_pViewActive) {
        pView = dynamic_cast<CView*>(GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE));
        // Set without notice so that the views' initial update already finds an active view.
        // OnActivateView follows below, once the frame has been shown.
        if (pView) SetActiveView(pView, FALSE);
    }
    SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    RecalcLayout();
    if (bMakeVisible) {
        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            nCmdShow = app->m_nCmdShow;  // the program's show command, once
            app->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView) pView->OnActivateView(TRUE, pView, pView);
        SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
    }
    if (pDoc) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    if (nCmdShow == -1) {
        // A minimized window still counts as visible, so the two cases are apart: hidden is shown,
        // minimized is restored, and a window already open keeps its state.
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) ShowWindow(nCmdShow);
    ::BringWindowToTop(m_hWnd);
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // Changed before the notices, so that both views' handlers already see the new active view.
    // Either view may be null.
    m_pViewActive = pViewNew;
    if (pViewOld && bNotify) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CDocument* CFrameWnd::GetActiveDocument() {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving the children can lead back here through their size messages; the flag stops the
    // nested call. Before the window exists there is nothing to lay out.
    if (m_bInRecalcLayout || !m_hWnd) return;
    m_bInRecalcLayout = TRUE;
    CRect rc;
    // Each visible bar cuts a strip off this rectangle, in the order of the child windows, and the
    // pane gets the rest. With a client height of 300, a top bar of 28 and a bottom bar of 20, the
    // pane runs from 28 to 280.
    GetClientRect(&rc);
    // Every control bar counts, whatever its id (a program's second toolbar has its own).
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* pBar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
        // The style bit, not IsWindowVisible: the frame itself may not be shown yet.
        if (!pBar || !(::GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE)) continue;
        CSize size = pBar->CalcFixedLayout(TRUE, TRUE);
        // A bar gets no more than the height still left, so bars in a very small frame don't run
        // past each other.
        int cy = std::min<int>(size.cy, std::max<int>(rc.Height(), 0));
        if (pBar->m_dwStyle & CBRS_ALIGN_BOTTOM) {
            ::MoveWindow(child, rc.left, rc.bottom - cy, rc.Width(), cy, TRUE);
            rc.bottom -= cy;
        } else {
            ::MoveWindow(child, rc.left, rc.top, rc.Width(), cy, TRUE);
            rc.top += cy;
        }
    }
    if (HWND pane = ::GetDlgItem(m_hWnd, AFX_IDW_PANE_FIRST)) {
        if (rc.bottom < rc.top) rc.bottom = rc.top;
        ::MoveWindow(pane, rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
    }
    m_bInRecalcLayout = FALSE;
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    return dynamic_cast<CControlBar*>(GetDescendantWindow((int)nID, TRUE));
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL) {
    if (!pBar || !pBar->m_hWnd) return;
    // SW_SHOWNA shows the bar without activating it, so the user's focus stays where it was.
    pBar->ShowWindow(bShow ? SW_SHOWNA : SW_HIDE);
    RecalcLayout();
}

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const {
    // The program's own string wins; the built-in English prompts serve only when the resource is
    // missing.
    if (rMessage.LoadString(nID)) return;
    if (nID == AFX_IDS_IDLEMESSAGE)
        rMessage = kIdlePrompt;
    else if (nID == AFX_IDS_HELPMODEMESSAGE)
        rMessage = kHelpModePrompt;
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    UINT nIDLast = m_nIDLastMessage;
    UINT nID = (UINT)wParam;
    // In help mode the idle prompt says how to leave it.
    if (m_bHelpMode && nID == AFX_IDS_IDLEMESSAGE) nID = AFX_IDS_HELPMODEMESSAGE;
    if (CWnd* pBar = GetMessageBar()) {
        CString message;
        // A text given in lParam goes before the id. With neither, the message stays empty and the
        // bar is cleared.
        if (lParam)
            message = reinterpret_cast<LPCSTR>(lParam);
        else if (nID)
            GetMessageString(nID, message);
        pBar->SetWindowText(message);
        pBar->UpdateWindow();
    }
    // The id asked for is kept, not the help prompt put in its place, so OnMenuSelect compares
    // like with like.
    m_nIDLastMessage = (UINT)wParam;
    m_nIDTracking = (UINT)wParam;
    return nIDLast;
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    // Flags of 0xFFFF with no menu are how Windows reports that the menu was closed.
    if (nFlags == 0xFFFF && !hSysMenu) {
        m_nIDTracking = AFX_IDS_IDLEMESSAGE;  // the menu closed
    } else if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP | MF_SYSMENU))) {
        // Separators, submenus and system menu items have no prompt here; 0 clears the bar.
        m_nIDTracking = 0;
    } else {
        m_nIDTracking = nItemID;
    }
    if (m_nIDTracking != m_nIDLastMessage) SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho) {
    CWnd::OnEnterIdle(nWhy, pWho);
    // Dialogs and menus run their own message loops, which bypass the program's idle work, so it
    // is done from here.
    if (nWhy == MSGF_DIALOGBOX || nWhy == MSGF_MENU) {
        if (CWinApp* app = AfxGetApp()) app->RunModalIdle();
    }
}

void CFrameWnd::OnSysColorChange() {
    CWnd::OnSysColorChange();
    SendMessageToDescendants(WM_SYSCOLORCHANGE, 0, 0, TRUE, TRUE);
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no client area, and a layout then would squeeze the children to
    // nothing.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

void CFrameWnd::OnClose() {
    if (m_pPreviewView) {
        // Closing the window ends the preview; the frame stays.
        EndPrintPreview();
        return;
    }
    CDocument* pDocument = GetActiveDocument();
    if (pDocument && !pDocument->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // With an active document CanCloseFrame has already asked about saving; without one, all
        // the documents are asked here. A refusal keeps the frame open.
        if (!pDocument && !app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have destroyed this frame (it is then deleted).
        if (!app->m_pMainWnd) return;
    }
    DestroyWindow();
}

LRESULT CFrameWnd::OnQueryEndSession(WPARAM, LPARAM) {
    CWinApp* app = AfxGetApp();
    // Only the main frame asks about saving, so other frames agree at once. FALSE holds up the end
    // of the session.
    return app && app->m_pMainWnd == this ? app->SaveAllModified() : TRUE;
}

LRESULT CFrameWnd::OnEndSession(WPARAM wParam, LPARAM) {
    CWinApp* app = AfxGetApp();
    // wParam is zero when the session goes on after all; the documents then stay open.
    if (wParam && app && app->m_pMainWnd == this) app->CloseAllDocuments(TRUE);
    return 0;
}

void CFrameWnd::OnDropFiles(HDROP hDropInfo) {
    ::SetActiveWindow(m_hWnd);
    CWinApp* app = AfxGetApp();
    // The index 0xFFFFFFFF asks for the number of dropped files instead of a name.
    UINT n = ::DragQueryFileA(hDropInfo, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < n && app; ++i) {
        char path[MAX_PATH];
        if (::DragQueryFileA(hDropInfo, i, path, MAX_PATH)) app->OpenDocumentFile(path);
    }
    ::DragFinish(hDropInfo);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    int key = pCmdUI->m_nID == ID_INDICATOR_CAPS  ? VK_CAPITAL
              : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                  : VK_SCROLL;
    // The low bit of GetKeyState tells whether the key is switched on, not whether it is held
    // down.
    pCmdUI->Enable(::GetKeyState(key) & 1);
}

BOOL CFrameWnd::OnBarCheck(UINT nID) {
    CControlBar* pBar = GetControlBar(nID);
    // FALSE says the command was not handled, so the routing can offer it to another target.
    if (!pBar) return FALSE;
    // The style bit is the bar's own state, whatever that of the frame, so the bar toggles
    // properly even in a hidden frame.
    ShowControlBar(pBar, !(pBar->GetStyle() & WS_VISIBLE), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI) {
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (!pBar) {
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // A frame without this style keeps the caption it was given.
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* pDoc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && pDoc ? (LPCSTR)pDoc->GetTitle() : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName) {
    CString text;
    // With the title "Editor" and the document "a.txt", the prefix style gives "a.txt - Editor"
    // and otherwise "Editor - a.txt". Without a document name the title stands alone.
    if (!lpszDocName || !*lpszDocName)
        text = m_strTitle;
    else if (GetStyle() & FWS_PREFIXTITLE)
        text = CString(lpszDocName) + " - " + m_strTitle;
    else
        text = m_strTitle + " - " + lpszDocName;
    CString now;
    GetWindowText(now);
    // An unchanged caption is not set again, which spares a needless redraw.
    if (now != text) SetWindowText(text);
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    // The active view first (it passes on to its document and template), then the frame, then
    // the application.
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    // In help mode a chosen command is explained instead of run.
    if (m_bHelpMode && lParam == 0 && LOWORD(wParam) != ID_CONTEXT_HELP) {
        // Clearing the flag also ends the loop in OnContextHelp, which then sees that help was
        // given and shows none itself. A zero lParam marks a menu or accelerator command; messages
        // from controls run as usual.
        m_bHelpMode = FALSE;
        ::ReleaseCapture();
        if (!SendMessage(WM_COMMANDHELP, 0, HID_BASE_COMMAND + LOWORD(wParam)))
            WinHelp(HID_BASE_COMMAND + LOWORD(wParam));
        SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
        return TRUE;
    }
    return CWnd::OnCommand(wParam, lParam);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // In print preview, Alt and a letter press the preview bar's buttons, and Esc ends it
    // wherever the focus is.
    if (m_pPreviewView && pMsg->message == WM_SYSKEYDOWN && m_pPreviewBar) {
        UINT key = (UINT)pMsg->wParam;
        if (((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) &&
            static_cast<CDialogBar*>(m_pPreviewBar)->ClickMnemonic(key)) {
            // Tested again because the button just pressed may have been Close, which ends the
            // preview.
            if (m_pPreviewView) m_pPreviewView->SetFocus();  // the pages keep the keyboard
            return TRUE;
        }
    }
    if (m_pPreviewView && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        EndPrintPreview();
        return TRUE;
    }
    // The accelerators rest during preview, so their keys reach the preview as plain keystrokes.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hAccelTable &&
        !m_pPreviewView)
        return ::TranslateAcceleratorA(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

void CFrameWnd::OnHelp() {
    // The focus window and its parents may know the help of what they show.
    for (HWND h = ::GetFocus(); h && h != m_hWnd; h = ::GetParent(h)) {
        if (::SendMessageA(h, WM_COMMANDHELP, 0, 0)) return;
    }
    // Asked last, after the windows inside it. A result other than zero means that help was shown;
    // otherwise the frame's own topic is opened, or the index if it has none.
    if (SendMessage(WM_COMMANDHELP, 0, 0)) return;
    WinHelp(m_nIDHelp ? HID_BASE_RESOURCE + m_nIDHelp : 0, m_nIDHelp ? HELP_CONTEXT : HELP_INDEX);
}

void CFrameWnd::OnHelpIndex() { WinHelp(0, HELP_INDEX); }

void CFrameWnd::OnHelpUsing() { WinHelp(0, HELP_HELPONHELP); }

DWORD_PTR CFrameWnd::HelpContextAt(POINT ptScreen) {
    HWND hit = ::WindowFromPoint(ptScreen);
    // A point over another program or another top-level window has no topic here.
    if (!hit || (hit != m_hWnd && !::IsChild(m_hWnd, hit))) return 0;
    for (HWND h = hit; h; h = ::GetParent(h)) {
        POINT pt = ptScreen;
        ::ScreenToClient(h, &pt);
        // Each window is asked in its own client coordinates, from the innermost outwards, so the
        // most particular topic wins.
        if (DWORD_PTR ctx = (DWORD_PTR)::SendMessageA(h, WM_HELPHITTEST, 0, MAKELPARAM(pt.x, pt.y)))
            return ctx;
        // The search ends at this frame and doesn't go on to its parent.
        if (h == m_hWnd) break;
    }
    return m_nIDHelp ? HID_BASE_RESOURCE + m_nIDHelp : 0;
}

void CFrameWnd::OnContextHelp() {
    // The loop below is still running further up the stack; a second one must not start inside it.
    if (m_bHelpMode) return;
    m_bHelpMode = TRUE;
    SendMessage(WM_SETMESSAGESTRING, AFX_IDS_HELPMODEMESSAGE);
    HCURSOR help = ::LoadCursor(nullptr, IDC_HELP);
    HCURSOR old = ::SetCursor(help);
    ::SetCapture(m_hWnd);
    DWORD_PTR context = 0;
    BOOL done = FALSE;
    MSG msg = {};
    // The loop ends on a click, on Esc, on a cancelled mode, when OnCommand clears the flag, or
    // when the program quits.
    while (m_bHelpMode && !done && ::GetMessageA(&msg, nullptr, 0, 0)) {
        switch (msg.message) {
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN: {
                // With the mouse captured, a click left of or above the window has negative
                // coordinates: -5 arrives as 65531, and the cast to short brings it back.
                POINT pt = {(short)LOWORD(msg.lParam), (short)HIWORD(msg.lParam)};
                ::ClientToScreen(msg.hwnd, &pt);
                context = HelpContextAt(pt);
                done = TRUE;
                // Goes on without dispatching, so the clicked window doesn't act on the click.
                continue;
            }
            case WM_KEYDOWN:
                if (msg.wParam == VK_ESCAPE) {
                    done = TRUE;
                    continue;
                }
                break;
            case WM_SETCURSOR:
            case WM_MOUSEMOVE:
                ::SetCursor(help);
                continue;
            case WM_CANCELMODE:
                done = TRUE;
                break;
        }
        if (msg.message == WM_NCLBUTTONDOWN) ::ReleaseCapture();  // a menu may open
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
        if (msg.message == WM_QUIT) break;
    }
    // This loop has taken the quit message out of the queue; it is posted again so that the outer
    // loop ends too.
    if (msg.message == WM_QUIT) ::PostQuitMessage((int)msg.wParam);
    // Already FALSE when OnCommand has explained a command; the topic is then not opened a second
    // time below.
    BOOL wasInMode = m_bHelpMode;
    // Cleared before the idle prompt is sent, which would otherwise be turned into the help mode
    // prompt.
    m_bHelpMode = FALSE;
    if (::GetCapture() == m_hWnd) ::ReleaseCapture();
    ::SetCursor(old);
    SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    if (wasInMode && context) WinHelp(context, HELP_CONTEXT);
}

// All the steps that can fail come before the first change to the frame, so a failure only has to
// destroy the new windows. EndPrintPreview undoes what the rest does.
BOOL CFrameWnd::BeginPrintPreview(CView* pPrintView) {
    if (m_pPreviewView || !pPrintView) return FALSE;
    auto* pBar = new CDialogBar;
    pBar->m_bAutoDelete = TRUE;
    if (!pBar->CreateIndirect(this, PreviewBarTemplate().Get(), CBRS_TOP, AFX_IDW_PREVIEW_BAR)) {
        if (!pBar->m_hWnd) delete pBar;
        return FALSE;
    }
    auto* pPreview = new CPreviewView;
    // A passing id of its own: the real view must remain the one found as the main pane until the
    // ids are swapped below.
    if (!pPreview->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd,
                            (HMENU)(UINT_PTR)(AFX_IDW_PANE_SAVE + 1), nullptr)) {
        if (!LastCreateMadeWindow()) delete pPreview;
        pBar->DestroyWindow();
        return FALSE;
    }
    if (!pPreview->SetPrintView(pPrintView)) {
        pPreview->DestroyWindow();
        pBar->DestroyWindow();
        return FALSE;
    }
    // The view steps aside; only the status bar stays of the frame's own bars.
    m_previewHiddenBars.clear();
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        auto* bar = dynamic_cast<CControlBar*>(FromHandlePermanent(child));
        if (!bar || bar == pBar || ::GetDlgCtrlID(child) == AFX_IDW_STATUS_BAR) continue;
        // Only bars that are showing are noted, so one the user had hidden stays hidden when the
        // preview ends.
        if (::GetWindowLongPtrA(child, GWL_STYLE) & WS_VISIBLE) {
            m_previewHiddenBars.push_back(child);
            ::ShowWindow(child, SW_HIDE);
        }
    }
    // The view is hidden, not destroyed, because the preview prints through it. The ids then
    // change places, and RecalcLayout sizes the preview as the main pane.
    pPrintView->ShowWindow(SW_HIDE);
    ::SetWindowLongPtrA(pPrintView->m_hWnd, GWLP_ID, AFX_IDW_PANE_SAVE);
    ::SetWindowLongPtrA(pPreview->m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST);
    // SetMenu with null detaches the menu without destroying it, so the handle must be kept to be
    // put back.
    m_hPreviewSavedMenu = ::GetMenu(m_hWnd);
    if (m_hPreviewSavedMenu) ::SetMenu(m_hWnd, nullptr);
    m_pPreviewView = pPreview;
    m_pPreviewPrintView = pPrintView;
    m_pPreviewBar = pBar;
    SetActiveView(pPreview);
    RecalcLayout();
    pBar->UpdateDialogControls(this, FALSE);
    pPreview->SetFocus();
    pPreview->ShowPageNumber();
    return TRUE;
}

void CFrameWnd::EndPrintPreview() {
    CPreviewView* pPreview = m_pPreviewView;
    if (!pPreview) return;
    CView* pView = m_pPreviewPrintView;
    // Cleared before anything else, so that a call coming back here during the clean-up returns at
    // the first test.
    m_pPreviewView = nullptr;
    m_pPreviewPrintView = nullptr;
    pPreview->EndPreview();
    // Done before the preview's window is destroyed, so the frame never holds a pointer to a
    // deleted view.
    SetActiveView(nullptr, FALSE);
    pPreview->DestroyWindow();
    if (m_pPreviewBar) m_pPreviewBar->DestroyWindow();
    m_pPreviewBar = nullptr;
    if (m_hPreviewSavedMenu) ::SetMenu(m_hWnd, m_hPreviewSavedMenu);
    m_hPreviewSavedMenu = nullptr;
    for (HWND bar : m_previewHiddenBars)
        if (::IsWindow(bar)) ::ShowWindow(bar, SW_SHOWNA);
    m_previewHiddenBars.clear();
    if (pView && pView->m_hWnd) {
        ::SetWindowLongPtrA(pView->m_hWnd, GWLP_ID, AFX_IDW_PANE_FIRST);
        pView->ShowWindow(SW_SHOW);
        SetActiveView(pView);
    }
    // Comes after the view has its pane id back and the bars are shown again, as the layout
    // depends on both.
    RecalcLayout();
    SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    if (pView && pView->m_hWnd) pView->SetFocus();
}

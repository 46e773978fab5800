// Windows of any class: creation, subclassing, the window procedure and message dispatch.
#include "platform/mfc/cwnd.h"

#include <vector>

#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cdataexchange.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cexception.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cmenu.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/handlemap.h"
#include "platform/syscalls/syscalls.h"

// Ties C++ objects to window handles and turns window messages into calls of mapped member
// functions. A window gets its object either while it is being created, through a CBT hook, or
// later by subclassing; in both cases WndProc is installed and the earlier procedure is kept in
// m_pfnSuper. A message then goes from WndProc to WindowProc and OnWndMsg, which looks in the
// message map, and to DefWindowProc if nothing handled it. The handle map, the hook state and the
// message being handled are per thread. WM_NCDESTROY ends the link: the procedure is put back, the
// handle leaves the map and PostNcDestroy runs last.
IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {
// The map is thread-local, so an object attached on one thread is not found from another, and
// WndProc would treat its window there as one without an object.
HandleMap<CWnd, HWND, &CWnd::m_hWnd>& Map() {
    static thread_local HandleMap<CWnd, HWND, &CWnd::m_hWnd> map;
    return map;
}

// The window being created by this thread and the hook that attaches it.
thread_local CWnd* t_pWndInit = nullptr;
// Both variables belong to a single creation in progress. t_pWndInit going back to null is also
// the sign that the hook has attached the object.
thread_local HHOOK t_hHookOldCbtFilter = nullptr;
// The message the window procedure is handling, for Default().
thread_local MSG t_lastSent = {};
// Whether the last failed CreateEx had made a window.
thread_local BOOL t_bLastCreateMadeWindow = FALSE;
}  // namespace

// Windows calls the hook with HCBT_CREATEWND before the new window gets WM_NCCREATE and WM_CREATE,
// so the object's handlers already see those messages.
LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && t_pWndInit) {
        CWnd* pWnd = t_pWndInit;
        // Cleared before anything else, so that the next window created on this thread, such as a
        // child made in a WM_CREATE handler, is not attached to the same object.
        t_pWndInit = nullptr;
        pWnd->AttachSubclass((HWND)wParam);
    }
    return CallNextHookEx(t_hHookOldCbtFilter, code, wParam, lParam);
}

void CWnd::HookWindowCreate(CWnd* pWnd) {
    // Creations can nest: a WM_CREATE handler that creates a child arrives here while the outer
    // hook is still set, and that one is reused. The inner UnhookWindowCreate removes it, which
    // does no harm because the outer window was attached before its WM_CREATE.
    if (!t_hHookOldCbtFilter)
        t_hHookOldCbtFilter = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
    t_pWndInit = pWnd;
}

BOOL CWnd::UnhookWindowCreate() {
    if (t_hHookOldCbtFilter) {
        UnhookWindowsHookEx(t_hHookOldCbtFilter);
        t_hHookOldCbtFilter = nullptr;
    }
    // TRUE when the hook has consumed the pending object. It stays FALSE when creation failed
    // before the hook ran, for example because the class name is unknown.
    BOOL attached = t_pWndInit == nullptr;
    t_pWndInit = nullptr;
    return attached;
}

// Attaching comes first, so that WndProc can find the object as soon as it is installed.
void CWnd::AttachSubclass(HWND hWnd) {
    Attach(hWnd);
    WNDPROC old = (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    // When the window already has WndProc as its procedure, it must not be stored as m_pfnSuper:
    // DefWindowProc would call back into WndProc without end.
    if (old != WndProc) {
        m_pfnSuper = old;
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)WndProc);
    }
}

// Only the permanent object of a window destroys it; a temporary wrapper just lets go of the
// handle. The derived parts are already gone here, so virtual calls made by messages sent during
// the destruction end in CWnd's own versions. A class that needs its handlers for WM_DESTROY must
// destroy the window earlier.
CWnd::~CWnd() {
    if (m_hWnd && Map().LookupPermanent(m_hWnd) == this) DestroyWindow();
    if (m_hWnd) Detach();
}

// The result may be a temporary object, which DeleteTempMap deletes, so callers should not store
// it. Code that needs the program's own object with its overrides uses FromHandlePermanent.
CWnd* CWnd::FromHandle(HWND hWnd) { return Map().FromHandle(hWnd); }

CWnd* CWnd::FromHandlePermanent(HWND hWnd) { return hWnd ? Map().LookupPermanent(hWnd) : nullptr; }

void CWnd::DeleteTempMap() { Map().DeleteTemp(); }

// Refuses a null handle and an object that already has a window. It does not change the window
// procedure, so messages do not reach the object until the window is subclassed.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd) return FALSE;
    m_hWnd = hWndNew;
    Map().SetPermanent(hWndNew, this);
    return TRUE;
}

// Breaks the link without destroying the window; the caller gets the handle back, or NULL if there
// was none.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) Map().RemoveHandle(h);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // One window has at most one permanent object, so a handle that already has one is refused
    // here; Attach does not make that check.
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd)) return FALSE;
    AttachSubclass(hWnd);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWnd = pParent ? ::GetDlgItem(pParent->m_hWnd, nID) : nullptr;
    return hWnd ? SubclassWindow(hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
    // The procedure must be put back before Detach, which clears m_hWnd. If WndProc stayed, it
    // would find no object and pass everything to DefWindowProcA, and a button, say, would lose
    // its behaviour.
    if (m_pfnSuper) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

// The class used when CreateEx gets no class name, registered on first use. Its procedure is plain
// DefWindowProcA; the creation hook replaces it with WndProc for each window, and it then serves
// as m_pfnSuper.
LPCSTR CWnd::DefaultClassName() {
    static const char name[] = "PlatformMfcWnd";
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
        wc.lpszClassName = name;
        RegisterClassA(&wc);
        registered = true;
    }
    return name;
}

// WS_CHILD is always added, and the rectangle's edges become a position and a size: left 10, top
// 20, right 110, bottom 50 gives a window of 100 by 30 at (10, 20). For a child window the menu
// parameter carries the control ID.
BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top,
                    pParentWnd ? pParentWnd->m_hWnd : nullptr, (HMENU)(UINT_PTR)nID);
}

// Overrides may change the structure, since CreateEx creates the window from it afterwards;
// returning FALSE cancels the creation.
BOOL CWnd::PreCreateWindow(CREATESTRUCT&) { return TRUE; }

BOOL CWnd::LastCreateMadeWindow() { return t_bLastCreateMadeWindow; }

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    // Reset before the early returns, so that a refused call does not leave the answer of an
    // earlier one.
    t_bLastCreateMadeWindow = FALSE;
    if (m_hWnd) return FALSE;
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    if (!PreCreateWindow(cs)) return FALSE;
    // The hook is set only after PreCreateWindow, because a window created inside an override
    // would otherwise be taken for this one.
    HookWindowCreate(this);
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass ? cs.lpszClass : DefaultClassName(),
                                  cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    BOOL attached = UnhookWindowCreate();
    if (!hWnd) {
        // A window that was made and destroyed again (WM_CREATE answered -1) has been through
        // WM_NCDESTROY: an object that deletes itself there must not be touched.
        t_bLastCreateMadeWindow = attached;
        if (!attached && m_hWnd) Detach();
        return FALSE;
    }
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    // The handle is kept in a local because handling WM_NCDESTROY normally clears m_hWnd during
    // the call.
    HWND h = m_hWnd;
    BOOL ok = ::DestroyWindow(h);
    // A window without our procedure (attached, not subclassed) never sees WM_NCDESTROY here.
    if (m_hWnd == h && !::IsWindow(h)) Detach();
    return ok;
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                    BOOL bOnlyPerm) {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

void CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam,
                                    BOOL bDeep, BOOL bOnlyPerm) {
    // The children are listed first, so that a handler that creates or destroys windows does not
    // break the walk.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        // A handler called for an earlier sibling may have destroyed this one; the same test is
        // made again before going down into its children.
        if (!::IsWindow(child)) continue;
        if (bOnlyPerm) {
            // Calls the object directly instead of sending a message. Children without a permanent
            // object are skipped, but with bDeep their own children are still visited.
            if (CWnd* p = FromHandlePermanent(child)) p->WindowProc(message, wParam, lParam);
        } else {
            ::SendMessage(child, message, wParam, lParam);
        }
        if (bDeep && ::IsWindow(child))
            SendMessageToDescendants(child, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// Bits are removed first and then added, so a bit in both masks ends up set. FALSE means that the
// style already was as asked, and then nothing is redrawn either. Passing SWP_FRAMECHANGED in
// nFlags makes Windows recalculate the frame, which it does not do for a style change alone.
BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD style = GetStyle();
    DWORD next = (style & ~dwRemove) | dwAdd;
    if (style == next) return FALSE;
    ::SetWindowLongPtr(m_hWnd, GWL_STYLE, (LONG_PTR)next);
    if (nFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

void CWnd::GetWindowText(CString& rString) const {
    // The reported length excludes the terminator, hence n + 1, and it may be larger than the real
    // text; ReleaseBuffer then sets the string's length from what was copied.
    int n = GetWindowTextLength();
    ::GetWindowTextA(m_hWnd, rString.GetBufferSetLength(n + 1), n + 1);
    rString.ReleaseBuffer();
}

// A RECT has the layout of two POINTs, left/top and right/bottom, so each corner is converted on
// its own.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

// A null pWndInsertAfter is passed as 0, which is HWND_TOP: the window moves to the top of the Z
// order unless nFlags has SWP_NOZORDER.
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy,
                          nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    HWND owner = pAlternateOwner ? pAlternateOwner->m_hWnd : ::GetWindow(m_hWnd, GW_OWNER);
    // A child is positioned in its parent's client coordinates, so its parent replaces any other
    // owner, pAlternateOwner included, and the client rectangle is used below. Other windows use
    // screen coordinates, with the work area as fallback when there is no owner.
    if (GetStyle() & WS_CHILD) owner = ::GetParent(m_hWnd);
    RECT area, self;
    if (owner && !(GetStyle() & WS_CHILD))
        ::GetWindowRect(owner, &area);
    else if (owner)
        ::GetClientRect(owner, &area);
    else
        ::SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    ::GetWindowRect(m_hWnd, &self);
    // An area from 100 to 500 and a width of 200 give x = 100 + (400 - 200) / 2 = 200. Nothing is
    // clamped: a window wider than the area sticks out equally on both sides.
    int w = self.right - self.left, h = self.bottom - self.top;
    ::SetWindowPos(m_hWnd, nullptr, area.left + (area.right - area.left - w) / 2,
                   area.top + (area.bottom - area.top - h) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CWnd* CWnd::GetOwner() const {
    HWND h = ::GetWindow(m_hWnd, GW_OWNER);
    // Windows reports no GW_OWNER for a child window, so its parent is taken instead.
    if (!h && (GetStyle() & WS_CHILD)) h = ::GetParent(m_hWnd);
    return FromHandle(h);
}

CFrameWnd* CWnd::GetParentFrame() const {
    // The search starts at the parent, so a frame never finds itself. For a popup, ::GetParent
    // gives the owner, so the walk also leads from a dialog box to the frame that owns it. Only
    // permanent objects can be a CFrameWnd.
    for (HWND h = ::GetParent(m_hWnd); h; h = ::GetParent(h)) {
        if (auto* frame = dynamic_cast<CFrameWnd*>(FromHandlePermanent(h))) return frame;
    }
    return nullptr;
}

namespace {
// Breadth first: the children before the grandchildren.
HWND FindDescendant(HWND hWnd, int nID, BOOL bOnlyPerm) {
    for (HWND child = ::GetWindow(hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (::GetDlgCtrlID(child) == nID && (!bOnlyPerm || CWnd::FromHandlePermanent(child)))
            return child;
    }
    // Each child's whole subtree is searched before the next child's, so a deep match under the
    // first child wins over a shallower one under the second.
    for (HWND child = ::GetWindow(hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (HWND found = FindDescendant(child, nID, bOnlyPerm)) return found;
    }
    return nullptr;
}
}  // namespace

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const {
    return FromHandle(FindDescendant(m_hWnd, nID, bOnlyPerm));
}

void CWnd::DragAcceptFiles(BOOL bAccept) { ::DragAcceptFiles(m_hWnd, bAccept); }

void CWnd::WinHelp(DWORD_PTR dwData, UINT nCmd) {
    if (CWinApp* app = AfxGetApp()) app->WinHelp(dwData, nCmd);
}

// Climbs while the window has WS_CHILD, so a window that is not a child is its own answer. Owners
// are not followed.
CWnd* CWnd::GetTopLevelParent() const {
    HWND h = m_hWnd;
    while (h && (::GetWindowLongPtr(h, GWL_STYLE) & WS_CHILD)) h = ::GetParent(h);
    return FromHandle(h);
}

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }

BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND item = ::GetDlgItem(m_hWnd, nID);
    // Emptied before the lookup, so a missing control gives an empty string and 0 rather than the
    // caller's old text.
    rString.Empty();
    if (!item) return 0;
    FromHandle(item)->GetWindowText(rString);
    return rString.GetLength();
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType) {
    CWinApp* app = AfxGetApp();
    return Sys.MessageBoxA(m_hWnd, lpszText,
                           lpszCaption ? lpszCaption : (app ? app->m_pszAppName : nullptr), nType);
}

void CWnd::DoDataExchange(CDataExchange*) {}

// TRUE moves data from the controls to the members, FALSE the other way. A CUserException thrown
// by DoDataExchange ends the exchange and becomes FALSE; nothing already transferred is undone
// here, and other exceptions go on to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CUserException&) {
        return FALSE;
    }
    return TRUE;
}

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        int id = ::GetDlgCtrlID(child);
        // Controls without an ID of their own are skipped; -1 is the usual ID of static texts and
        // can also appear as the 16-bit 0xFFFF.
        if (id == 0 || id == -1 || id == 0xFFFF) continue;
        state.m_pOther = FromHandle(child);
        state.m_nID = (UINT)id;
        // Only push buttons stand for commands; other controls are left alone without a handler.
        UINT code = (UINT)::SendMessage(child, WM_GETDLGCODE, 0, 0);
        BOOL pushButton = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

// Repeats the message as it arrived at WndProc, so changes a handler made to its own parameters
// have no effect. To pass changed values, call DefWindowProc with them.
LRESULT CWnd::Default() {
    return DefWindowProc(t_lastSent.message, t_lastSent.wParam, t_lastSent.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // CallWindowProcA is needed rather than a direct call, because the value Windows returned for
    // the old procedure may be a special handle instead of a function address.
    if (m_pfnSuper) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

// A nonzero lParam is the control that sent the notification, and that control's object gets the
// first chance to handle it. With lParam 0 the command comes from a menu or accelerator, whose
// high word is 0 or 1 and no notification code, so CN_COMMAND replaces it.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl) {
        if (CWnd* pChild = FromHandlePermanent(hWndCtrl)) {
            if (pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
        }
    } else {
        // Menus and accelerators: a command whose update handler disables it is not run.
        struct TestCmdUI : CCmdUI {
            // Starts as TRUE, so a command without an update handler still runs. The other
            // overrides do nothing because there is no menu item or control to change here.
            BOOL m_bEnabled = TRUE;
            void Enable(BOOL bOn) override {
                m_bEnabled = bOn;
                m_bEnableChanged = TRUE;
            }
            void SetCheck(int) override {}
            void SetRadio(BOOL) override {}
            void SetText(LPCSTR) override {}
        } state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        // TRUE reports the disabled command as handled, which stops it from being routed further.
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM, LRESULT* pResult) {
    // A notification the control handles in its own map (ON_CONTROL_REFLECT).
    if (message != WM_COMMAND) return FALSE;
    const MsgMapEntry* e = FindMessageEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND,
                                            HIWORD(wParam), LOWORD(wParam));
    // Only handlers without parameters or result are supported for reflection. Returning TRUE
    // keeps the notification from the parent's own map.
    if (!e || e->nSig != Sig_vv) return FALSE;
    (this->*MsgHandlerAs<void (CWnd::*)()>(e->pfn))();
    if (pResult) *pResult = 0;
    return TRUE;
}

void CWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    if (bSysMenu || !pPopupMenu) return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = (UINT)pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        UINT id = pPopupMenu->GetMenuItemID((int)state.m_nIndex);
        if (id == 0 || id == (UINT)-1) continue;  // separators and submenus
        state.m_nID = id;
        // With m_bAutoMenuEnable set, items whose command has no handler are disabled.
        state.DoUpdate(this, m_bAutoMenuEnable);
        // A handler may have added or removed items (the recent-file list does): go on after
        // the items it dealt with.
        UINT count = (UINT)pPopupMenu->GetMenuItemCount();
        if (count != state.m_nIndexMax) {
            // If the handler at index 3 of 8 items replaces its item with four, the count becomes
            // 11 and the index 3 + 3 = 6; the loop then goes on at 7, the first item after the new
            // ones. When items were removed, the unsigned difference wraps and the sum still comes
            // out right.
            state.m_nIndex += count - state.m_nIndexMax;
            state.m_nIndexMax = count;
        }
    }
}

namespace {
// The control a parent's message is about, when it has a permanent object.
CWnd* NotifiedChild(HWND hParent, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DRAWITEM: {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            // For a menu item, hwndItem holds a menu handle and there is no control to notify.
            return dis->CtlType == ODT_MENU ? nullptr : CWnd::FromHandlePermanent(dis->hwndItem);
        }
        case WM_MEASUREITEM: {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            // This structure has no window handle, only the control ID, so the control is looked
            // up in the parent.
            return mis->CtlType == ODT_MENU
                       ? nullptr
                       : CWnd::FromHandlePermanent(::GetDlgItem(hParent, mis->CtlID));
        }
        case WM_COMPAREITEM:
            return CWnd::FromHandlePermanent(
                reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem);
        case WM_DELETEITEM:
            return CWnd::FromHandlePermanent(reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem);
        case WM_CTLCOLORMSGBOX:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSCROLLBAR:
        case WM_CTLCOLORSTATIC:
            return CWnd::FromHandlePermanent((HWND)lParam);
        default:
            (void)wParam;
            return nullptr;
    }
}
}  // namespace

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (CWnd* pChild = NotifiedChild(m_hWnd, message, wParam, lParam)) {
        // WM_CTLCOLORDLG carries the dialog's own handle, so the child found can be this very
        // window; it must not notify itself.
        if (pChild != this && pChild->OnChildNotify(message, wParam, lParam, pResult)) return TRUE;
    }

    UINT lookup = message;
    UINT ctlType = 0;
    // The seven colour messages share one map entry, WM_CTLCOLOR, and the handler gets the kind as
    // a number counted from WM_CTLCOLORMSGBOX: WM_CTLCOLOREDIT gives 1, WM_CTLCOLORSTATIC 6.
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        ctlType = message - WM_CTLCOLORMSGBOX;
    }
    const MsgMapEntry* e = FindMessageEntry(GetMessageMap(), lookup, 0, 0);
    if (!e) {
        // Reached only when the class has no map entry for this message. A class that maps it must
        // call CWnd::OnInitMenuPopup itself to keep its menu items updated.
        if (message == WM_INITMENUPOPUP) {
            OnInitMenuPopup(CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), HIWORD(lParam));
            // The default processing follows.
        }
        return FALSE;
    }

    MsgHandlerFn pfn = e->pfn;
    // nSig tells which signature the stored pointer really has, and each case must cast to exactly
    // that type and unpack the parameters to match. A new signature needs a case here, or its
    // messages fall to the default processing. Handlers returning void leave the result at 0.
    switch (e->nSig) {
        case Sig_vv:
            (this->*MsgHandlerAs<void (CWnd::*)()>(pfn))();
            break;
        case Sig_vw:
            (this->*MsgHandlerAs<void (CWnd::*)(UINT)>(pfn))((UINT)wParam);
            break;
        case Sig_lwl:
            result = (this->*MsgHandlerAs<LRESULT (CWnd::*)(WPARAM, LPARAM)>(pfn))(wParam, lParam);
            break;
        // The handler's result is what Windows gets for WM_CREATE: -1 makes Windows destroy the
        // window, and CreateEx returns FALSE.
        case Sig_is:
            result = (this->*MsgHandlerAs<int (CWnd::*)(LPCREATESTRUCT)>(pfn))(
                reinterpret_cast<LPCREATESTRUCT>(lParam));
            break;
        case Sig_vwww:
            (this->*MsgHandlerAs<void (CWnd::*)(UINT, UINT, UINT)>(pfn))(
                (UINT)wParam, LOWORD(lParam), HIWORD(lParam));
            break;
        case Sig_vwwScroll:
            (this->*MsgHandlerAs<void (CWnd::*)(UINT, UINT, CScrollBar*)>(pfn))(
                LOWORD(wParam), HIWORD(wParam),
                reinterpret_cast<CScrollBar*>(FromHandle((HWND)lParam)));
            break;
        // The words are cast to short to keep their sign: 0xFFF6 is -10, as in a position left of
        // or above the origin.
        case Sig_vwii:
            (this->*MsgHandlerAs<void (CWnd::*)(UINT, int, int)>(pfn))(
                (UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
            break;
        case Sig_vWnd:
            (this->*MsgHandlerAs<void (CWnd::*)(CWnd*)>(pfn))(FromHandle((HWND)wParam));
            break;
        case Sig_vwp:
            (this->*MsgHandlerAs<void (CWnd::*)(UINT, CPoint)>(pfn))((UINT)wParam,
                                                                     CPoint((DWORD)lParam));
            break;
        case Sig_bDC:
            result = (this->*MsgHandlerAs<BOOL (CWnd::*)(CDC*)>(pfn))(CDC::FromHandle((HDC)wParam));
            break;
        case Sig_hbrCtl:
            result = (LRESULT)(this->*MsgHandlerAs<HBRUSH (CWnd::*)(CDC*, CWnd*, UINT)>(pfn))(
                CDC::FromHandle((HDC)wParam), FromHandle((HWND)lParam), ctlType);
            break;
        case Sig_bWndww:
            result = (this->*MsgHandlerAs<BOOL (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
                FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case Sig_vMenuwb:
            (this->*MsgHandlerAs<void (CWnd::*)(CMenu*, UINT, BOOL)>(pfn))(
                CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case Sig_vbw:
            (this->*MsgHandlerAs<void (CWnd::*)(BOOL, UINT)>(pfn))((BOOL)wParam, (UINT)lParam);
            break;
        case Sig_vHDROP:
            (this->*MsgHandlerAs<void (CWnd::*)(HDROP)>(pfn))((HDROP)wParam);
            break;
        case Sig_vwwh:
            (this->*MsgHandlerAs<void (CWnd::*)(UINT, UINT, HMENU)>(pfn))(
                LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
            break;
        case Sig_vwWnd:
            (this->*MsgHandlerAs<void (CWnd::*)(UINT, CWnd*)>(pfn))((UINT)wParam,
                                                                    FromHandle((HWND)lParam));
            break;
        case Sig_iWww:
            result = (this->*MsgHandlerAs<int (CWnd::*)(CWnd*, UINT, UINT)>(pfn))(
                FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case Sig_vwWb:
            (this->*MsgHandlerAs<void (CWnd::*)(UINT, CWnd*, BOOL)>(pfn))(
                LOWORD(wParam), FromHandle((HWND)lParam), HIWORD(wParam));
            break;
        default:
            // An unknown signature counts as not handled, so WindowProc goes on to the default
            // processing.
            return FALSE;
    }
    *pResult = result;
    return TRUE;
}

LRESULT CALLBACK CWnd::WndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = FromHandlePermanent(hWnd);
    // Happens when the object was detached while the window kept this procedure.
    if (!pWnd) return ::DefWindowProcA(hWnd, message, wParam, lParam);
    // Handlers often cause further messages that come through here before they return. Saving and
    // restoring makes Default() in the outer handler use its own message again.
    MSG saved = t_lastSent;
    t_lastSent = MSG{hWnd, message, wParam, lParam, 0, {0, 0}};
    LRESULT result = pWnd->WindowProc(message, wParam, lParam);
    t_lastSent = saved;
    // A handler of WM_NCDESTROY may have let go of the window already, and deleted the object:
    // look it up again instead of touching pWnd.
    if (message == WM_NCDESTROY) {
        if (CWnd* p = FromHandlePermanent(hWnd)) p->ReleaseDestroyedWindow();
    }
    return result;
}

void CWnd::ReleaseDestroyedWindow() {
    HWND hWnd = m_hWnd;
    // The old procedure is put back only if WndProc is still the installed one; if other code has
    // subclassed the window since, its procedure stays in place.
    if (m_pfnSuper && (WNDPROC)::GetWindowLongPtrA(hWnd, GWLP_WNDPROC) == WndProc)
        ::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    Detach();
    // Must stay last: an override may delete the object, so no member may be touched after it.
    PostNcDestroy();
}

// Default processing runs first, while m_pfnSuper and the handle are still there. After the
// release, WndProc finds no object for the handle, so the release is not done twice.
void CWnd::OnNcDestroy() {
    Default();
    if (m_hWnd) ReleaseDestroyedWindow();
}

// Null both when there is no application object and when it has no main window yet, so callers
// must test the result.
CWnd* AfxGetMainWnd() {
    CWinApp* app = AfxGetApp();
    return app ? app->m_pMainWnd : nullptr;
}

// Message maps: static tables, per class, from messages and commands to member functions.
// A map names its base class's map, so a lookup walks from the most derived class to CCmdTarget.
//
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//     ON_COMMAND(ID_APPLY, OnApply)
//     ON_UPDATE_COMMAND_UI(ID_APPLY, OnUpdateApply)
//     ON_REGISTERED_MESSAGE(g_nChangedMsg, OnChanged)
//   END_MESSAGE_MAP()
#pragma once
#include <windows.h>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;
class CPoint;

// Notification codes of OnCmdMsg besides the controls' own.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)-1)

// The library's own messages.
#define WM_SETMESSAGESTRING 0x0362  // wParam a string id, or 0 and lParam the text: the prompt
// Sent to a window and its descendants at idle time, so that they update their controls.
#define WM_IDLEUPDATECMDUI 0x0363
#define WM_INITIALUPDATE 0x0364  // to a frame's views once it is made
#define WM_COMMANDHELP 0x0365    // F1: lParam a help context (0: the window's own); TRUE if done
#define WM_HELPHITTEST 0x0366    // context help: lParam the point; the help context, or 0
#define WM_EXITHELPMODE 0x0367   // leaves context-help mode
#define WM_KICKIDLE 0x036A       // idle time of a modal loop

// Control notifications that a control handles itself, in its own map (ON_CONTROL_REFLECT).
#define WM_REFLECT_BASE 0xBC00

typedef void (CCmdTarget::*MsgHandlerFn)();

// A handler is stored as MsgHandlerFn and called through its own type again (the entry's
// signature says which), the round trip that reinterpret_cast keeps exact.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <typename F>
inline MsgHandlerFn MsgHandlerCast(F f) {
    return reinterpret_cast<MsgHandlerFn>(f);
}
template <typename F>
inline F MsgHandlerAs(MsgHandlerFn f) {
    return reinterpret_cast<F>(f);
}
#pragma GCC diagnostic pop

enum MsgSig : UINT {
    Sig_end = 0,
    Sig_vv,         // void ()
    Sig_vw,         // void (UINT)                        command ranges, WM_TIMER
    Sig_cmdui,      // void (CCmdUI*)
    Sig_lwl,        // LRESULT (WPARAM, LPARAM)           ON_MESSAGE, ON_REGISTERED_MESSAGE
    Sig_is,         // int (LPCREATESTRUCT)               WM_CREATE
    Sig_vwww,       // void (UINT, UINT, UINT)            WM_CHAR, WM_KEYDOWN, WM_KEYUP
    Sig_vwwScroll,  // void (UINT, UINT, CScrollBar*)     WM_HSCROLL, WM_VSCROLL
    Sig_vwii,       // void (UINT, int, int)              WM_SIZE
    Sig_vWnd,       // void (CWnd*)                       WM_SETFOCUS, WM_KILLFOCUS
    Sig_vwp,        // void (UINT, CPoint)                mouse buttons and moves
    Sig_bDC,        // BOOL (CDC*)                        WM_ERASEBKGND
    Sig_hbrCtl,     // HBRUSH (CDC*, CWnd*, UINT)         WM_CTLCOLOR...
    Sig_bWndww,     // BOOL (CWnd*, UINT, UINT)           WM_SETCURSOR
    Sig_vMenuwb,    // void (CMenu*, UINT, BOOL)          WM_INITMENUPOPUP
    Sig_vbw,        // void (BOOL, UINT)                  WM_SHOWWINDOW
    Sig_bw,         // BOOL (UINT)                        ON_COMMAND_EX: FALSE routes on
    Sig_vHDROP,     // void (HDROP)                       WM_DROPFILES
    Sig_vwwh,       // void (UINT, UINT, HMENU)           WM_MENUSELECT
    Sig_vwWnd,      // void (UINT, CWnd*)                 WM_ENTERIDLE
    Sig_iWww,       // int (CWnd*, UINT, UINT)            WM_MOUSEACTIVATE
    Sig_vwWb,       // void (UINT, CWnd*, BOOL)           WM_ACTIVATE
};

struct MsgMapEntry {
    UINT nMessage;  // window message; 0xC000 marks a registered message
    UINT nCode;     // WM_COMMAND: notification code or CN_...
    UINT nID;       // WM_COMMAND: first id
    UINT nLastID;   // WM_COMMAND: last id of a range
    UINT nSig;      // MsgSig
    MsgHandlerFn pfn;
    const UINT* pnRegistered;  // registered messages: the variable that holds the number
};

struct MsgMap {
    const MsgMap* (*pfnGetBaseMap)();
    const MsgMapEntry* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                 \
  public:                                     \
    static const MsgMap* GetThisMessageMap(); \
    const MsgMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
    const MsgMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const MsgMap* theClass::GetThisMessageMap() {                                 \
        using ThisClass [[maybe_unused]] = theClass;                              \
        using TheBaseClass = baseClass;                                           \
        static const MsgMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                  \
    { 0, 0, 0, 0, Sig_end, nullptr, nullptr }                              \
    }                                                                      \
    ;                                                                      \
    static const MsgMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
    return &map;                                                           \
    }

// The member function's signature is checked by the inner cast.
#define MSGMAP_FN_(type, fn) MsgHandlerCast(static_cast<type>(&ThisClass::fn))
#define MSGMAP_CMD_(code, id, last, sig, type, fn) \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(last), sig, MSGMAP_FN_(type, fn), nullptr},
#define MSGMAP_WM_(msg, sig, type, fn) {msg, 0, 0, 0, sig, MSGMAP_FN_(type, fn), nullptr},

#define ON_COMMAND(id, fn) MSGMAP_CMD_(CN_COMMAND, id, id, Sig_vv, void (CCmdTarget::*)(), fn)
#define ON_COMMAND_RANGE(id, idLast, fn) \
    MSGMAP_CMD_(CN_COMMAND, id, idLast, Sig_vw, void (CCmdTarget::*)(UINT), fn)
// The handler gets the id and answers FALSE to let the next target in the chain have it too.
#define ON_COMMAND_EX(id, fn) \
    MSGMAP_CMD_(CN_COMMAND, id, id, Sig_bw, BOOL (CCmdTarget::*)(UINT), fn)
#define ON_COMMAND_EX_RANGE(id, idLast, fn) \
    MSGMAP_CMD_(CN_COMMAND, id, idLast, Sig_bw, BOOL (CCmdTarget::*)(UINT), fn)
#define ON_UPDATE_COMMAND_UI(id, fn) \
    MSGMAP_CMD_(CN_UPDATE_COMMAND_UI, id, id, Sig_cmdui, void (CCmdTarget::*)(CCmdUI*), fn)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, fn) \
    MSGMAP_CMD_(CN_UPDATE_COMMAND_UI, id, idLast, Sig_cmdui, void (CCmdTarget::*)(CCmdUI*), fn)
#define ON_CONTROL(code, id, fn) MSGMAP_CMD_(code, id, id, Sig_vv, void (CCmdTarget::*)(), fn)
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// A notification the control sends its parent, handled in the control's own map.
#define ON_CONTROL_REFLECT(code, fn)                                         \
    {WM_REFLECT_BASE + WM_COMMAND,          (UINT)(code), 0, 0xFFFF, Sig_vv, \
     MSGMAP_FN_(void(CCmdTarget::*)(), fn), nullptr},

#define ON_MESSAGE(msg, fn) MSGMAP_WM_(msg, Sig_lwl, LRESULT (CWnd::*)(WPARAM, LPARAM), fn)
#define ON_REGISTERED_MESSAGE(nMessageVariable, fn)    \
    {0xC000,                                           \
     0,                                                \
     0,                                                \
     0,                                                \
     Sig_lwl,                                          \
     MSGMAP_FN_(LRESULT(CWnd::*)(WPARAM, LPARAM), fn), \
     &(nMessageVariable)},

#define ON_WM_CREATE() MSGMAP_WM_(WM_CREATE, Sig_is, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_DESTROY() MSGMAP_WM_(WM_DESTROY, Sig_vv, void (CWnd::*)(), OnDestroy)
#define ON_WM_CLOSE() MSGMAP_WM_(WM_CLOSE, Sig_vv, void (CWnd::*)(), OnClose)
#define ON_WM_PAINT() MSGMAP_WM_(WM_PAINT, Sig_vv, void (CWnd::*)(), OnPaint)
#define ON_WM_TIMER() MSGMAP_WM_(WM_TIMER, Sig_vw, void (CWnd::*)(UINT), OnTimer)
#define ON_WM_SIZE() MSGMAP_WM_(WM_SIZE, Sig_vwii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_CHAR() MSGMAP_WM_(WM_CHAR, Sig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_KEYDOWN() \
    MSGMAP_WM_(WM_KEYDOWN, Sig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() MSGMAP_WM_(WM_KEYUP, Sig_vwww, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_VSCROLL() \
    MSGMAP_WM_(WM_VSCROLL, Sig_vwwScroll, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_HSCROLL() \
    MSGMAP_WM_(WM_HSCROLL, Sig_vwwScroll, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_SETFOCUS() MSGMAP_WM_(WM_SETFOCUS, Sig_vWnd, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() MSGMAP_WM_(WM_KILLFOCUS, Sig_vWnd, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_LBUTTONDOWN() \
    MSGMAP_WM_(WM_LBUTTONDOWN, Sig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() \
    MSGMAP_WM_(WM_LBUTTONUP, Sig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() \
    MSGMAP_WM_(WM_LBUTTONDBLCLK, Sig_vwp, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() \
    MSGMAP_WM_(WM_RBUTTONDOWN, Sig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() \
    MSGMAP_WM_(WM_RBUTTONUP, Sig_vwp, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_MOUSEMOVE() \
    MSGMAP_WM_(WM_MOUSEMOVE, Sig_vwp, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_ERASEBKGND() MSGMAP_WM_(WM_ERASEBKGND, Sig_bDC, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
// All of Win32's WM_CTLCOLOR... messages reach the one handler, with the control type.
#define WM_CTLCOLOR 0x0019
#define ON_WM_CTLCOLOR() \
    MSGMAP_WM_(WM_CTLCOLOR, Sig_hbrCtl, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_SETCURSOR() \
    MSGMAP_WM_(WM_SETCURSOR, Sig_bWndww, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_INITMENUPOPUP() \
    MSGMAP_WM_(WM_INITMENUPOPUP, Sig_vMenuwb, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_SHOWWINDOW() \
    MSGMAP_WM_(WM_SHOWWINDOW, Sig_vbw, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_NCDESTROY() MSGMAP_WM_(WM_NCDESTROY, Sig_vv, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_SYSCOLORCHANGE() \
    MSGMAP_WM_(WM_SYSCOLORCHANGE, Sig_vv, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_CANCELMODE() MSGMAP_WM_(WM_CANCELMODE, Sig_vv, void (CWnd::*)(), OnCancelMode)
#define ON_WM_DROPFILES() MSGMAP_WM_(WM_DROPFILES, Sig_vHDROP, void (CWnd::*)(HDROP), OnDropFiles)
#define ON_WM_MENUSELECT() \
    MSGMAP_WM_(WM_MENUSELECT, Sig_vwwh, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)
#define ON_WM_ENTERIDLE() \
    MSGMAP_WM_(WM_ENTERIDLE, Sig_vwWnd, void (CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_MOUSEACTIVATE() \
    MSGMAP_WM_(WM_MOUSEACTIVATE, Sig_iWww, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_ACTIVATE() \
    MSGMAP_WM_(WM_ACTIVATE, Sig_vwWb, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)

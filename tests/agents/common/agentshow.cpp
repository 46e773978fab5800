// A program for the GUI scenarios of the agent classes (tests/gui/agents_gui.py):
//   agentshow dialog        a small dialog with the colour combo box and the numeric edit; its
//                           caption reports the chosen colour, the number and the rejected keys
//   agentshow listen        a top-level window whose caption lists the KESTOR_REGISTRY_CHANGED
//                           broadcasts it received, as wParam,lParam pairs
//   agentshow hang          a top-level window whose thread stops answering after it is shown
//                           (until the named event "agentshow-release" or 60 s)
//   agentshow save <root>   saves two component records below HKCR\<root> (each broadcasts)
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "agents/common/agentmessages.h"
#include "agents/common/colorcombobox.h"
#include "agents/common/numericedit.h"
#include "agents/common/regcomponent.h"
#include "platform/mfc/cdialog.h"
#include "platform/mfc/cscrollbar.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/dialog_template.h"

namespace {
// Runs one small test program per mode: the application object reads a mode word, runs that mode
// to its end inside InitInstance and posts the result as the exit code. The dialog mode shows its
// state in its caption, which Report rebuilds after each handled event, so that a script outside
// the process can read it. The listen and hang modes share TopWindow and ListenerProc; what the
// listener hears gathers in g_heard, the text of both its caption and its client area. The save
// mode answers through the exit code alone.
enum : UINT { IDC_COLOR = 101, IDC_NUMBER = 102, IDC_SPIN = 103 };

class ControlsDialog : public CDialog {
  public:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        m_color.AttachAndFill(IDC_COLOR, this);
        // FindColor needs the filled list. If red is in it, the caption shows 0000FF, because a
        // COLORREF keeps red in its low byte.
        m_color.SetCurSel(m_color.FindColor(RGB(255, 0, 0)));
        m_number.SubclassDlgItem(IDC_NUMBER, this, CNumericEdit::Digits);
        m_number.SetRange(1, 99);
        m_number.SetWindowText("8");
        Report();
        return TRUE;
    }

  protected:
    // The bad-input notice and the scroll bar's message are answered here and do not reach
    // CDialog. The rest goes to the base class first, so Report reads the state after the change.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && LOWORD(wParam) == IDC_NUMBER &&
            HIWORD(wParam) == CNumericEdit::kBadInputNotify) {
            ++m_rejected;
            Report();
            return -1;  // no beep
        }
        // A scroll bar control sends WM_VSCROLL to its parent with its own handle in lParam. The
        // message is handed on unchanged, so the edit gets both the scroll code and that handle.
        if (message == WM_VSCROLL && (HWND)lParam == ::GetDlgItem(m_hWnd, IDC_SPIN)) {
            ::SendMessage(m_number.m_hWnd, WM_VSCROLL, wParam, lParam);
            Report();
            return 0;
        }
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        if (message == WM_COMMAND &&
            (HIWORD(wParam) == CBN_SELCHANGE || HIWORD(wParam) == EN_CHANGE))
            Report();
        return result;
    }

  private:
    void Report() {
        // A notification can arrive during OnInitDialog while only one control is attached. Such a
        // report is dropped, and the call at the end of OnInitDialog makes up for it.
        if (!m_color.m_hWnd || !m_number.m_hWnd) return;
        int sel = m_color.GetCurSel();
        char caption[128];
        char number[16] = "";
        ::GetWindowTextA(m_number.m_hWnd, number, sizeof number);
        // Without a selection GetCurSel is negative and the colour prints as FFFFFFFF, which no
        // RGB() value can equal.
        std::snprintf(
            caption, sizeof caption, "Agent controls: colour %06lX, number %s, rejected %d",
            sel < 0 ? 0xFFFFFFFFul : (unsigned long)m_color.GetItemData(sel), number, m_rejected);
        SetWindowText(caption);
    }

    CColorComboBox m_color;
    CNumericEdit m_number;
    int m_rejected = 0;
};

int RunDialog() {
    DialogTemplate t("Agent controls", 180, 80, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
    t.Add("STATIC", 0xFFFF, SS_LEFT, 8, 10, 50, 10, "Colour:");
    // For a drop-down box the height of 120 includes the opened list. Without CBS_HASSTRINGS,
    // CBS_SORT asks for the order of two items by WM_COMPAREITEM.
    t.Add("COMBOBOX", IDC_COLOR,
          CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 60, 8, 60,
          120);
    t.Add("STATIC", 0xFFFF, SS_LEFT, 8, 34, 50, 10, "Tab stop:");
    t.Add("EDIT", IDC_NUMBER, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 60, 32, 30, 13);
    t.Add("SCROLLBAR", IDC_SPIN, SBS_VERT | WS_TABSTOP, 91, 32, 8, 13);
    t.Add("BUTTON", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 8, 40, 14, "OK");
    ControlsDialog dialog;
    dialog.InitModalIndirect(t.Get());
    dialog.DoModal();
    return 0;
}

char g_heard[512] = "Agent listener:";

LRESULT CALLBACK ListenerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == AgentMessage(AgentMsgRegistryChanged)) {
        size_t n = std::strlen(g_heard);
        // The size passed is the room left after the n characters already there, so a full buffer
        // cuts the text but keeps its terminator. Broadcasts 0,4 and 1,0 give "Agent listener: 0,4
        // 1,0".
        std::snprintf(g_heard + n, sizeof g_heard - n, " %u,%ld", (unsigned)wParam, (long)lParam);
        ::SetWindowTextA(hWnd, g_heard);
        ::InvalidateRect(hWnd, nullptr, TRUE);
        return 0;
    }
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = ::BeginPaint(hWnd, &ps);
        ::TextOutA(dc, 8, 8, g_heard, (int)std::strlen(g_heard));
        ::EndPaint(hWnd, &ps);
        return 0;
    }
    if (message == WM_DESTROY) ::PostQuitMessage(0);
    return ::DefWindowProcA(hWnd, message, wParam, lParam);
}

// The listener's window spans y 40 to 130 and the hung one 200 to 290, so both can be seen at
// once. UpdateWindow paints before the caller starts its loop or its wait.
HWND TopWindow(const char* cls, const char* title, int y) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ListenerProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = cls;
    ::RegisterClassA(&wc);
    HWND w = ::CreateWindowExA(0, cls, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, y, 420, 90,
                               nullptr, nullptr, wc.hInstance, nullptr);
    ::UpdateWindow(w);
    return w;
}

int RunListener() {
    TopWindow("AgentShowListener", g_heard, 40);
    MSG msg;
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) ::DispatchMessageA(&msg);
    return 0;
}

int RunHung() {
    // Created before the window, so that whoever sees the window can already open the event by its
    // name.
    HANDLE release = ::CreateEventA(nullptr, TRUE, FALSE, "agentshow-release");
    TopWindow("AgentShowHung", "Hung window", 200);
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&msg);
    ::WaitForSingleObject(release, 60000);  // no message is looked at meanwhile
    return 0;
}

int RunSave(const char* root) {
    CRegComponent mgr("AgentMgr", root, TRUE);
    mgr.SetName("Manager");
    mgr.SetPath("C:\\ZEL");
    mgr.SetComponent("zelmgr.exe");
    BOOL ok = mgr.Save();
    CString agents(root);
    agents += "\\Agents";
    CRegComponent agent("Travel", agents, TRUE);
    agent.SetPath("C:\\AG");
    agent.SetComponent("travel.stp");
    // Save stands before the && so that the second record is written even when the first one
    // failed.
    ok = agent.Save() && ok;
    return ok ? 0 : 1;
}

class AgentShowApp : public CWinApp {
  public:
    BOOL InitInstance() override {
        char mode[32] = "", arg[MAX_PATH] = "";
        // The widths 31 and 259 leave room for the terminators. Each word ends at a blank, so a
        // root key with a blank in its name cannot be passed.
        std::sscanf(m_lpCmdLine, "%31s %259s", mode, arg);
        // Stays 2 for an unknown mode, and for save without a root.
        int code = 2;
        if (!std::strcmp(mode, "dialog"))
            code = RunDialog();
        else if (!std::strcmp(mode, "listen"))
            code = RunListener();
        else if (!std::strcmp(mode, "hang"))
            code = RunHung();
        else if (!std::strcmp(mode, "save") && *arg)
            code = RunSave(arg);
        ::PostQuitMessage(code);  // Run ends with it as the exit code
        return TRUE;
    }
};

AgentShowApp theApp;
}  // namespace

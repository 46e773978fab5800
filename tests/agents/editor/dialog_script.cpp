// Scripts that drive modal dialogs from inside their modal loop.
#include "dialog_script.h"

#include "platform/mfc/cstringlist.h"

namespace {

std::function<void(HWND)> g_script;
HHOOK g_hook = nullptr;
HWND g_dialog = nullptr;
bool g_ran = false;
int g_waits = 0;  // timer rounds spent waiting for the dialog to show

void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (!g_script) return;
    // The modal loop shows the dialog once its queue is empty; a timer that is due already
    // comes first. The script acts on the dialog as shown (a hidden dialog is also how an
    // ended one looks), so it waits for that, a few seconds at most.
    if (g_dialog && !::IsWindowVisible(g_dialog) && ++g_waits < 300) {
        ::SetTimer(nullptr, 0, 10, RunScript);
        return;
    }
    auto script = std::move(g_script);
    g_script = nullptr;
    g_ran = true;
    script(g_dialog);
}

// After a dialog's WM_INITDIALOG: a thread timer, which its modal loop dispatches.
LRESULT CALLBACK AfterInit(int code, WPARAM wParam, LPARAM lParam) {
    auto* msg = reinterpret_cast<CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && msg->message == WM_INITDIALOG && g_script && !g_dialog) {
        g_dialog = msg->hwnd;
        ::SetTimer(nullptr, 0, 1, RunScript);
    }
    return ::CallNextHookEx(g_hook, code, wParam, lParam);
}

}  // namespace

DialogScript::DialogScript(std::function<void(HWND)> script) {
    g_script = std::move(script);
    g_dialog = nullptr;
    g_ran = false;
    g_waits = 0;
    g_hook = ::SetWindowsHookExA(WH_CALLWNDPROCRET, AfterInit, nullptr, ::GetCurrentThreadId());
}

DialogScript::~DialogScript() {
    if (g_hook) ::UnhookWindowsHookEx(g_hook);
    g_hook = nullptr;
    g_script = nullptr;
    g_dialog = nullptr;
}

bool DialogScript::Ran() const { return g_ran; }

void TypeInto(HWND hDlg, int nID, const char* text) { ::SetDlgItemTextA(hDlg, nID, text); }

void FocusOn(HWND hDlg, int nID) {
    ::SendMessageA(hDlg, WM_NEXTDLGCTL, (WPARAM)::GetDlgItem(hDlg, nID), TRUE);
}

void Click(HWND hDlg, int nID) { ::SendMessageA(::GetDlgItem(hDlg, nID), BM_CLICK, 0, 0); }

void PressEnterIn(HWND hDlg, int nID) {
    HWND control = ::GetDlgItem(hDlg, nID);
    // A drop-down combo box takes its keys in its edit field.
    if (HWND edit = ::FindWindowExA(control, nullptr, "Edit", nullptr)) control = edit;
    ::SetFocus(control);
    ::PostMessageA(control, WM_KEYDOWN, VK_RETURN, 1);
    ::PostMessageA(control, WM_KEYUP, VK_RETURN, 0xC0000001);
}

std::string TextOf(HWND hDlg, int nID) {
    char text[512] = "";
    ::GetDlgItemTextA(hDlg, nID, text, sizeof text);
    return text;
}

namespace {
std::vector<std::string> Entries(HWND control, UINT count, UINT length, UINT get) {
    std::vector<std::string> out;
    int n = (int)::SendMessageA(control, count, 0, 0);
    for (int i = 0; i < n; ++i) {
        std::string s((size_t)::SendMessageA(control, length, i, 0), '\0');
        std::vector<char> buf(s.size() + 1);
        ::SendMessageA(control, get, i, (LPARAM)buf.data());
        out.push_back(buf.data());
    }
    return out;
}
}  // namespace

std::vector<std::string> ComboEntries(HWND hDlg, int nID) {
    return Entries(::GetDlgItem(hDlg, nID), CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
}

std::vector<std::string> ListEntries(HWND hDlg, int nID) {
    return Entries(::GetDlgItem(hDlg, nID), LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
}

std::vector<std::string> Strings(const CStringList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) out.push_back(list.GetNext(pos).str());
    return out;
}

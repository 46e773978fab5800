// A dialog for the GUI scenarios (tests/gui/kits_gui.py): two digits-only numeric edits, each
// stepped by a spin control of muscroll.dll (loaded by name before the dialog is made), set up
// as the preference pages do: the edit as buddy, its value as position, and the same range in
// both (100 to 32767, and 1 to 100). The caption reports both numbers and the refused steps;
// the screen boxes of the spins are written to the file named on the command line, one
// "name left top right bottom" line each.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "agents/common/numericedit.h"
#include "platform/mfc/cdialog.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/dialog_template.h"
#include "platform/muscroll/muscroll.h"

namespace {
enum : UINT {
    IDC_MESSAGES = 1094,
    IDC_MESSAGES_SPIN = 1095,
    IDC_DEST = 1119,
    IDC_DEST_SPIN = 1120
};

class SpinDialog : public CDialog {
  public:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        Pair(m_messages, IDC_MESSAGES, IDC_MESSAGES_SPIN, 100, 32767, "100");
        Pair(m_dest, IDC_DEST, IDC_DEST_SPIN, 1, 100, "99");
        Report();
        WriteBoxes();
        return TRUE;
    }

    const char* m_boxes = nullptr;

  protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && HIWORD(wParam) == CNumericEdit::kBadInputNotify) {
            ++m_refused;
            Report();
            return -1;  // no beep
        }
        LRESULT result = CDialog::WindowProc(message, wParam, lParam);
        if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) Report();
        return result;
    }

  private:
    void WriteBoxes() {
        FILE* f = m_boxes && *m_boxes ? std::fopen(m_boxes, "w") : nullptr;
        if (!f) return;
        for (auto [name, id] : {std::pair<const char*, UINT>{"messages", IDC_MESSAGES_SPIN},
                                {"destinations", IDC_DEST_SPIN}}) {
            RECT r;
            ::GetWindowRect(::GetDlgItem(m_hWnd, id), &r);
            std::fprintf(f, "%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right, r.bottom);
        }
        std::fclose(f);
    }
    void Pair(CNumericEdit& edit, UINT id, UINT spin, short lo, short hi, const char* value) {
        edit.SubclassDlgItem(id, this, CNumericEdit::Digits);
        edit.SetRange(lo, hi);
        edit.SetWindowText(value);
        HWND s = ::GetDlgItem(m_hWnd, spin);
        ::SendMessage(s, MSM_SETBUDDY, (WPARAM)edit.m_hWnd, 0);
        ::SendMessage(s, MSM_SETPOS, (WPARAM)atoi(value), 0);
        ::SendMessage(s, MSM_SETRANGE, 0, MAKELPARAM(lo, hi));
    }
    void Report() {
        if (!m_messages.m_hWnd || !m_dest.m_hWnd) return;
        char a[16] = "", b[16] = "", caption[128];
        ::GetWindowTextA(m_messages.m_hWnd, a, sizeof a);
        ::GetWindowTextA(m_dest.m_hWnd, b, sizeof b);
        std::snprintf(caption, sizeof caption, "Spin: messages %s, destinations %s, refused %d", a,
                      b, m_refused);
        SetWindowText(caption);
    }

    CNumericEdit m_messages, m_dest;
    int m_refused = 0;
};

class SpinShowApp : public CWinApp {
  public:
    BOOL InitInstance() override {
        HMODULE spin = ::LoadLibraryA(MUSCROLL_DLL);
        int code = 1;
        if (spin) {
            DialogTemplate t("Spin", 200, 64, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME);
            t.Add("STATIC", 0xFFFF, SS_LEFT, 8, 10, 50, 10, "Keep the last");
            t.Add("EDIT", IDC_MESSAGES, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 60, 8, 30, 13);
            t.Add(MUSCROLL_CLASS, IDC_MESSAGES_SPIN, WS_TABSTOP, 91, 8, 9, 13);
            t.Add("STATIC", 0xFFFF, SS_LEFT, 104, 10, 40, 10, "messages");
            t.Add("STATIC", 0xFFFF, SS_LEFT, 8, 32, 50, 10, "Destinations:");
            t.Add("EDIT", IDC_DEST, WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP, 60, 30, 30, 13);
            t.Add(MUSCROLL_CLASS, IDC_DEST_SPIN, WS_TABSTOP, 91, 30, 9, 13);
            t.Add("BUTTON", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 150, 44, 40, 14, "OK");
            SpinDialog dialog;
            dialog.m_boxes = m_lpCmdLine;
            dialog.InitModalIndirect(t.Get());
            dialog.DoModal();
            code = 0;
            ::FreeLibrary(spin);
        }
        ::PostQuitMessage(code);
        return TRUE;
    }
};

SpinShowApp theApp;
}  // namespace

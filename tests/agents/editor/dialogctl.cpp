// The dialog scenarios' helper (tests/gui/editor_dialogs_gui.py): sends the editor commands
// that have no menu item, and reads its status bar and its dialogs from another process.
//   dialogctl command ID           WM_COMMAND ID to the first editor's frame
//   dialogctl status               the status bar's text (its message pane)
//   dialogctl statusrect           left top right bottom of the status bar
//   dialogctl rect TITLE           left top right bottom of the visible window so titled
//   dialogctl item TITLE ID        the text of the dialog's control
//   dialogctl entries TITLE ID     the entries of the dialog's combo box, one a line
//   dialogctl selected TITLE ID    the selected entry of the dialog's list box, or -1
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "editor_windows.h"

namespace {

const int kStatusBar = 0xE801;  // the frame's status bar

HWND Titled(const char* title) {
    for (HWND h = ::FindWindowExA(nullptr, nullptr, nullptr, title); h;
         h = ::FindWindowExA(nullptr, h, nullptr, title))
        if (::IsWindowVisible(h)) return h;
    return nullptr;
}

HWND Item(int argc, char** argv) {
    if (argc < 4) return nullptr;
    HWND dialog = Titled(argv[2]);
    return dialog ? ::GetDlgItem(dialog, std::atoi(argv[3])) : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::string command = argv[1];
    if (command == "command" && argc > 2) {
        HWND frame = Editor();
        if (!frame) return 1;
        ::PostMessageA(frame, WM_COMMAND, (WPARAM)std::atoi(argv[2]), 0);
        return 0;
    }
    if (command == "status") {
        HWND bar = ::GetDlgItem(Editor(), kStatusBar);
        if (!bar) return 1;
        std::printf("%s\n", TextOf(bar).c_str());
        return 0;
    }
    if (command == "statusrect") {
        HWND bar = ::GetDlgItem(Editor(), kStatusBar);
        if (!bar) return 1;
        RECT r;
        ::GetWindowRect(bar, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == "rect" && argc > 2) {
        HWND h = Titled(argv[2]);
        if (!h) return 1;
        RECT r;
        ::GetWindowRect(h, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
        return 0;
    }
    if (command == "item") {
        HWND h = Item(argc, argv);
        if (!h) return 1;
        std::printf("%s\n", TextOf(h).c_str());
        return 0;
    }
    if (command == "entries") {
        HWND h = Item(argc, argv);
        if (!h) return 1;
        int n = (int)::SendMessageA(h, CB_GETCOUNT, 0, 0);
        for (int i = 0; i < n; ++i) {
            // Across processes the text comes back whole only in its wide form.
            wchar_t wide[512] = L"";
            char text[1024] = "";
            if ((int)::SendMessageW(h, CB_GETLBTEXTLEN, i, 0) < 512)
                ::SendMessageW(h, CB_GETLBTEXT, i, (LPARAM)wide);
            ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
            std::printf("%s\n", text);
        }
        return 0;
    }
    if (command == "selected") {
        HWND h = Item(argc, argv);
        if (!h) return 1;
        std::printf("%d\n", (int)::SendMessageA(h, LB_GETCURSEL, 0, 0));
        return 0;
    }
    return 2;
}

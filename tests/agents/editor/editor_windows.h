// What the scenario helpers read of a running editor from another process: its frame and the
// text of a window.
#pragma once
#include <windows.h>

#include <string>

// The first visible editor frame, or null.
inline HWND Editor() {
    for (HWND h = ::FindWindowExA(nullptr, nullptr, "QuillMainFrame", nullptr); h;
         h = ::FindWindowExA(nullptr, h, "QuillMainFrame", nullptr))
        if (::IsWindowVisible(h)) return h;
    return nullptr;
}

// A window's text through WM_GETTEXT, which Wine carries across processes.
inline std::string TextOf(HWND h) {
    int n = (int)::SendMessageA(h, WM_GETTEXTLENGTH, 0, 0);
    std::string s((size_t)n + 1, '\0');
    n = (int)::SendMessageA(h, WM_GETTEXT, (WPARAM)(n + 1), (LPARAM)&s[0]);
    s.resize((size_t)(n > 0 ? n : 0));
    return s;
}

// The hidden main window: owner of every frame, target of WinSock notifications and the place
// where modal calls for threads run.
#include <cstdio>

#include "browser/net/sock.h"
#include "browser/shell/app.h"
#include "browser/shell/helpers.h"

enum { IDI_NAVORA = 32528 };

static char s_className[64];

static const char* Hidden_ClassName() {
    snprintf(s_className, sizeof s_className, "%s_Hidden", App.short_name ? App.short_name : "");
    return s_className;
}

int Hidden_RegisterClass() {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = Hidden_WndProc;
    wc.hInstance = App.instance;
    wc.hIcon = LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_NAVORA));
    wc.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOWFRAME + 1);
    wc.lpszClassName = Hidden_ClassName();
    if (!RegisterClassA(&wc)) {
        App_ReportError(nullptr, IDS_CANNOT_REGISTER_CLASS, wc.lpszClassName, nullptr);
        return 0;
    }
    return 1;
}

int Hidden_Create() {
    HWND h = CreateWindowA(Hidden_ClassName(), App.product_name ? App.product_name : "",
                           WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, nullptr, nullptr, App.instance, nullptr);
    if (!h) {
        App_ReportError(nullptr, IDS_CANNOT_CREATE_DIALOG, s_className, nullptr);
        return 0;
    }
    App.hidden_window = h;
    CloseWindow(h);
    ShowWindow(h, SW_SHOW);
    return 1;
}

void Hidden_Destroy() {
    if (App.hidden_window) DestroyWindow(App.hidden_window);
    App.hidden_window = nullptr;
}

LRESULT CALLBACK Hidden_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_ENTERIDLE:
        App_IdlePump();
        return 0;
    case WM_APP_MODALCALL:
        App_RunModalCall(reinterpret_cast<ModalCallRequest*>(lParam));
        return 0;
    case WM_SOCKET_EVENT:
        return Sock_OnSocketEvent((int32_t)wParam, (uint32_t)lParam);
    case WM_SOCKET_LOOKUP:
        return Sock_OnTaskDone(reinterpret_cast<HANDLE>(wParam), (uint32_t)lParam);
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

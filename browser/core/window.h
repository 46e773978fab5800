// A browser window's context: its windows, loads, documents and history.
#pragma once
#include <windows.h>

#include <cstdint>

struct StatusEntry;

struct WindowContext {
    int16_t type;  // 1 = browser window
    int32_t h_pos, v_pos;
    int16_t relayout_pending;
    int16_t mouse_selection;
    // The shell's part.
    HWND doc_window;
    HDC hdc;
    HWND frame;
    HWND toolbar;
    HWND status_bar;
    HWND errors_window;
    HWND url_bar;
    WindowContext* next;  // the global window list, newest first
    StatusEntry* progress;
};

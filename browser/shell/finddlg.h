// The Find dialog: asks for the text to find, then searches the window's document as it closes.
#pragma once
#include <windows.h>

#include <cstdint>

#include "browser/resource.h"

struct WindowContext;

// The dialog's record, in its DWLP_USER.
struct FindDialog {
    WindowContext* context;
    HWND edit;
    HWND match_case_control;
    HWND start_control;
    char text[513];
    int16_t match_case;
    int16_t start_from_top;
    int16_t confirmed;  // 1 after OK
};

// Opens the modeless dialog for the window, owned by its document window; the dialog, or null
// after the failure was reported.
HWND Dlg_ShowFind(WindowContext* window);
INT_PTR CALLBACK Dlg_FindProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

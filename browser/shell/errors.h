// The Errors window: a modeless dialog per browser window that collects its messages.
#pragma once
#include "browser/shell/services.h"
#include <windows.h>

struct WindowContext;

enum { IDD_ERRORS = 1344, IDC_ERRORS_TEXT = 1345 };

// Shows text reported before any browser window existed in this window's Errors window.
void Dlg_FlushErrors(WindowContext* window);
INT_PTR CALLBACK Dlg_ErrorsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

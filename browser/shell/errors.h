// The Errors window: a modeless dialog per browser window that collects its messages.
#pragma once
#include <windows.h>
#include "browser/services.h"

#include "browser/resource.h"

struct WindowContext;

// Shows text reported before any browser window existed in this window's Errors window.
void Dlg_FlushErrors(WindowContext* window);
INT_PTR CALLBACK Dlg_ErrorsProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

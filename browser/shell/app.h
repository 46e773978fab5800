// The browser shell's program-wide state, message loop and modal services.
#pragma once
#include <windows.h>

#include <cstdint>

#include "browser/services.h"

struct HashTable;
struct WindowContext;

// Start-up and exit. App_WinMain returns the WM_QUIT wParam (0 when the program stops before
// the loop).
int App_WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);
// 1 when another instance runs (its frame has then been sent WM_USER), else 0.
int App_FindPreviousInstance();
// Kilobytes of physical memory.
uint32_t App_GetMemoryKB();
// -local, -grab, -nosplash and the start URL (the last word not beginning with '-'). A URL word
// longer than the start URL's 1024 characters is refused with a message and the earlier one
// kept. Returns the number of words refused.
int App_ParseCommandLine(const char* command_line);
// The two set-up steps of App_WinMain: 1, or 0 at the first step that failed.
int App_InitUI();
int App_InitServices();
// The exit question (string 111, Yes and No, no owner, every window disabled while it is up):
// 1 for Yes.
int App_ConfirmExit();
// Closes every browser window and the tool windows, then saves the global history. 0.
int App_CloseAll();
// Closes one browser window and frees its context. 0.
int Plan_close(WindowContext* window);
// Test seams: while set, calls of App_CloseAll or Plan_close go to the hook instead (its result
// is theirs). Each returns the hook set before.
typedef int (*App_CloseAllHook)();
typedef int (*Plan_closeHook)(WindowContext* window);
App_CloseAllHook App_SetCloseAllHook(App_CloseAllHook hook);
Plan_closeHook App_SetPlanCloseHook(Plan_closeHook hook);

int App_MessageLoop();
void App_IdlePump();

// Registers a callback for the end of the program; the list runs newest first.
int AppLoop_AddCleanup(void (*callback)());  // App_AddCleanup's own
void App_RunCleanupList();

// Takes the context out of the window list; one that is not in it leaves the list unchanged.
void WinList_Unlink(WindowContext* window);

// Runs a posted modal call (the hidden window's WM_USER+301); a call whose task has ended is
// ignored.
void App_RunModalCall(ModalCallRequest* request);

// The hidden main window.
int Hidden_RegisterClass();
int Hidden_Create();
void Hidden_Destroy();
LRESULT CALLBACK Hidden_WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The button-face brush in App.button_face_brush: created (its delete goes on the clean-up
// list), recreated after a colour change, deleted.
int App_CreateColorBrush();
void App_ResetColorBrush();
void App_DeleteColorBrush();
// Sends 1351 (WM_USER+327) to the document window of every browser window.
void App_BroadcastSysColor();
enum { WM_APP_SYSCOLOR = WM_USER + 327 };

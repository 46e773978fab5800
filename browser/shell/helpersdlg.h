// The Helpers dialog (the file-type table) and Configure File Type (one type).
#pragma once
#include <windows.h>

struct FileTypeRecord;

// Opens Helpers over every window (all others disabled while it is open), or brings the open
// one forward; nothing while another modal operation holds the modal lock.
void Prefs_OpenHelpers(HWND owner);
INT_PTR CALLBACK Prefs_HelpersDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
HWND Prefs_HelpersWindow();  // the open Helpers dialog, or null

// Configure File Type for `record` (a new type when `is_new`), which must stay valid until the
// dialog has ended. It disables `owner` while open; on OK the edited values are copied back
// into the record (when they name a type). When it closes it posts WM_DIALOG_RESULT to the
// owner: wParam 1 when confirmed, else 0; lParam the edited copy, valid while the owner
// handles the message. The dialog, or null (reported).
HWND Prefs_OpenFileType(HWND owner, FileTypeRecord* record, int is_new);
INT_PTR CALLBACK Prefs_FileTypeDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

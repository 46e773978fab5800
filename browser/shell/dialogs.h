// The small dialogs: the one-line prompt (Open URL), Open Local and Save As.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <cstddef>
#include <cstdint>

#include "browser/resource.h"

// What Dlg_SaveAs offers, by what is being saved.
enum {
    SAVEAS_HTML = 1,       // the tool windows' pages
    SAVEAS_ANY = 2,        // all files
    SAVEAS_DOCUMENT = 3,   // HTML source or plain text
    SAVEAS_GIF = 4,        // GIF or bitmap
    SAVEAS_JPEG = 5,       // JPEG or bitmap
    SAVEAS_TEXT = 8,       // plain text only
    SAVEAS_CANCELLED = 0xFFFF,
};

// The prompt's record, in the dialog's DWLP_USER.
struct PromptDialog {
    const char* prompt;
    const char* initial;
    char* answer;
    int32_t answer_size;
    const char* caption;  // null: the short product name
    int16_t confirmed;
    void (*callback)(HWND owner);  // after OK, once the dialog is gone
    HWND owner;
};

// Opens the modeless prompt over `owner`, which it disables while open. The answer (trailing
// blanks removed) is written to `answer` on OK, and then the callback runs. The dialog, or 0
// when memory fails (nothing shown) or the dialog cannot be made (reported). The initial text
// and answer may be the same buffer.
HWND Dlg_Prompt(HWND owner, const char* caption, const char* prompt, const char* initial,
                char* answer, int answer_size, void (*callback)(HWND owner));
INT_PTR CALLBACK Dlg_PromptProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The Open Local file dialog; the chosen file is loaded into the frame's window. Does nothing
// while another modal operation holds the modal lock.
void Dlg_OpenLocal(HWND frame);

// The Save As file dialog. `file_name` (of `size` bytes) gives the proposed name and receives
// the full path chosen. The filter chosen (1-based), or SAVEAS_CANCELLED when cancelled or
// while another modal operation holds the modal lock.
int Dlg_SaveAs(HWND owner, const char* initial_directory, char* file_name, size_t size, int kind,
               const char* title);

// Test seam: the common dialog calls (null restores GetOpenFileNameA / GetSaveFileNameA).
typedef BOOL(WINAPI* Dlg_FileDialogFunction)(OPENFILENAMEA* ofn);
void Dlg_SetFileDialogs(Dlg_FileDialogFunction open, Dlg_FileDialogFunction save);

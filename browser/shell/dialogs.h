// The small dialogs: the one-line prompt (Open URL), Open Local and Save As.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <cstddef>
#include <cstdint>

#include "browser/resource.h"

// What Dlg_SaveAs offers, by what is being saved.
enum {
    SAVEAS_HTML = 1,      // the tool windows' pages
    SAVEAS_ANY = 2,       // all files
    SAVEAS_DOCUMENT = 3,  // HTML source or plain text
    SAVEAS_GIF = 4,       // GIF or bitmap
    SAVEAS_JPEG = 5,      // JPEG or bitmap
    SAVEAS_TEXT = 8,      // plain text only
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

// What every modeless dialog does alike. The message loop hands App.active_dialog its keys, so
// a modeless dialog is the active one from its creation or activation until its deactivation
// or destruction; its owner, which it disables while open, is enabled again when it closes.
// Called first by the dialog procedure, with the owner to enable again and the dialog's answer
// word (null for none); true when the message needs nothing more and the procedure returns
// *result:
// - WM_INITDIALOG and WM_NCDESTROY: it becomes, or stops being, the active dialog; false, so
//   the procedure goes on with its own set-up or clean-up.
// - WM_ACTIVATE: active when activated, none when deactivated.
// - Cancel: the answer 0 and a close (Dlg_ModelessEnd). OK is the dialog's own.
// - WM_CLOSE: disables itself, enables the owner and destroys itself.
bool Dlg_ModelessMessage(HWND dlg, UINT msg, WPARAM wParam, HWND owner, int16_t* confirmed,
                         INT_PTR* result);
// Creates the modeless dialog `id` over `owner` with `param` and shows it. When it cannot be
// made, "Cannot create dialog" is reported under `caption`; null then.
HWND Dlg_CreateModeless(HWND owner, int id, DLGPROC proc, LPARAM param, const char* caption);
// A dialog over every window: every window is disabled and the modal lock taken while it is
// open. Null when another modal operation holds the lock, or when it cannot be made (reported;
// the windows are enabled again).
HWND Dlg_CreateOverAll(HWND owner, int id, DLGPROC proc, LPARAM param, const char* caption);
// Its WM_CLOSE: disables itself, enables every window, releases the lock and destroys itself.
INT_PTR Dlg_CloseOverAll(HWND dlg);
// An open one-of-a-kind dialog asked for again: activated when enabled, else the first enabled
// window it owns.
void Dlg_BringForward(HWND dlg);
// A minimized dialog shows the program icon: WM_PAINT and WM_ERASEBKGND while iconic, and
// WM_QUERYDRAGICON. True when handled (the procedure then returns *result).
bool Dlg_IconicMessage(HWND dlg, UINT msg, INT_PTR* result);
// WM_SETCURSOR of a dialog disabled by a modal operation: a click brings the first enabled
// window it owns forward. True when it did (the procedure then returns TRUE).
bool Dlg_ClickWhileDisabled(HWND dlg, UINT msg, LPARAM lParam);
// OK or Cancel of a modeless dialog: the answer goes to *confirmed (when given) and the dialog
// closes once the message is done. TRUE, for the dialog procedure to return.
INT_PTR Dlg_ModelessEnd(HWND dlg, int16_t* confirmed, int16_t answer);

// Opens the modeless prompt over `owner`, which it disables while open. The answer (trailing
// blanks removed) is written to `answer` on OK, and then the callback runs. The dialog, or 0
// when memory fails (nothing shown) or the dialog cannot be made (reported). The initial text
// and answer may be the same buffer.
HWND Dlg_Prompt(HWND owner, const char* caption, const char* prompt, const char* initial,
                char* answer, int answer_size, void (*callback)(HWND owner));
INT_PTR CALLBACK Dlg_PromptProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// The Select Window dialog over every window (all windows disabled while it is open); nothing
// while another modal operation holds the modal lock.
void Dlg_SelectWindow(HWND owner);

// The Open Local file dialog; the chosen file is loaded into the frame's window. Does nothing
// while another modal operation holds the modal lock.
void Dlg_OpenLocal(HWND frame);

// The Save As file dialog. `file_name` (of `size` bytes) gives the proposed name and receives
// the full path chosen. The filter chosen (1-based), or SAVEAS_CANCELLED when cancelled or
// while another modal operation holds the modal lock.
int Dlg_SaveAs(HWND owner, const char* initial_directory, char* file_name, size_t size, int kind,
               const char* title);
// Where the save dialogs start: the directory saved to last, at first the user's documents
// directory.
const char* Dlg_SaveDirectory();
// The directory of a saved file's full path becomes the one the next save dialog starts in.
void Dlg_RememberSaveDirectory(const char* path);

// The Select Directory dialog (the common Open dialog showing only directories), starting in
// `path` (of `size` bytes). 1 with the chosen directory, without a trailing separator except at
// a drive's root, in `path`; 0 when cancelled (or when the choice does not fit).
int Dlg_SelectDirectory(HWND owner, char* path, size_t size);

// The common file dialog's record with the fields every caller sets (the instance is the
// program's); the caller adds what is its own.
OPENFILENAMEA Dlg_FileDialogRecord(HWND owner, const char* filter, DWORD filter_index, char* file,
                                   DWORD file_size, const char* initial_directory,
                                   const char* title, DWORD flags);

// The About box (all windows disabled while it is open; one at a time).
void Dlg_ShowAbout(HWND owner);
// The Link Color picker over `owner` (1095 the link colour, 1096 the visited one). It posts
// 1354 (which, or 0 when cancelled; the colour) to the owner when it closes. The dialog or 0.
HWND Dlg_ShowLinkColor(HWND owner, COLORREF colour, int which);
// The Support Information dialog over `owner`; the dialog or 0.
HWND Dlg_SupportInfo(HWND owner);
// The Support Information report as it is saved, from the dialog's texts. 1, or 0 when the
// file could not be written (reported).
int Dlg_SaveSupportReport(HWND dlg, const char* path);
enum { WM_DIALOG_RESULT = WM_USER + 330 };

// The "Unhandled File Type" dialog: asks what to do with data the browser can neither show nor
// hand to a helper (save it, configure a helper, or cancel), without stopping other windows.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "browser/resource.h"
#include "browser/services.h"

struct FileTypeRecord;

// The size text of the question: "(unknown size?)", bytes, thousands, KB or tenths of MB.
void Unhandled_SizeText(int32_t size, char* out, size_t out_size);

// Opens the Configure File Type dialog over `owner` for a record, not a new one; that dialog
// sends WM_FILETYPE_CONFIGURED to its owner when it closes. Set by the dialog's module; with
// none, Configure Helper... does nothing.
typedef void (*FileTypeDialogOpener)(HWND owner, FileTypeRecord* record, int is_new);
void Unhandled_SetFileTypeOpener(FileTypeDialogOpener opener);

// The dialog itself opens through Dlg_UnhandledFileType (browser/services.h).
INT_PTR CALLBACK Prefs_UnhandledTypeDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

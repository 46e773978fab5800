// The Unhandled File Type dialog. It is modeless, so other windows and loads go on; the load
// that asked is blocked until the dialog is gone and then reads the answer from its block.
#include "browser/shell/unhandled.h"

#include <cstdio>
#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/err.h"
#include "browser/core/filetype.h"
#include "browser/core/mem.h"
#include "browser/core/receive.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/prefs.h"
#include "browser/shell/shell_services.h"

namespace {

// Asks how to handle data of a type the browser cannot treat and hands the choice to the waiting
// load. OpenDialog copies what it needs from the load's block into an UnhandledDialog and passes
// that to the dialog procedure, which keeps it in DWLP_USER. SaveAs stores answer 1 with a path,
// or 2 for cancel; Configured stores 3 after a helper was confirmed. Both then post WM_CLOSE, and
// WM_NCDESTROY unblocks the thread and frees the state. The block belongs to the load, so while
// the dialog is open it is touched only after WaiterAlive.
struct UnhandledDialog {
    HWND dialog;
    HWND text_box;
    SetupParams* block;
    char type_name[256];
    int32_t size;
    Thread* thread;
    HWND owner;
};

FileTypeDialogOpener s_openFileType;

// Null until WM_INITDIALOG has stored the pointer and again after WM_NCDESTROY has cleared it.
UnhandledDialog* Data(HWND dlg) {
    return reinterpret_cast<UnhandledDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
}

// The block lives in the waiting frame: while that frame is the thread's top, it is the same
// block; once the load has ended (stopped, window closed) nothing may be written into it.
bool WaiterAlive(const UnhandledDialog* d) {
    // The order matters: the thread must be known to exist before its top frame is read.
    return d->thread && Thread_Exists(d->thread) && d->thread->top &&
           d->thread->top->data == d->block;
}

// The answer is dropped when the load no longer waits.
void SetAnswer(UnhandledDialog* d, int32_t answer) {
    if (WaiterAlive(d)) d->block->answer = answer;
}

// Appends type, description and size to the question text, such as "image/x-foo (Foo picture) --
// 20 KB" for 20480 bytes.
void FillText(UnhandledDialog* d) {
    char size[64];
    Unhandled_SizeText(d->size, size, sizeof size);
    char text[1024];
    Str_CopyN(text, App_LoadString(IDS_CHOOSE_HANDLING), sizeof text - 1);
    size_t n = strlen(text);
    const FileTypeRecord* record = FileType_Find(d->type_name);
    // Without a record or with an empty description the brackets are left out.
    if (record && record->description[0])
        snprintf(text + n, sizeof text - n, "%s (%s) -- %s", d->type_name, record->description,
                 size);
    else
        snprintf(text + n, sizeof text - n, "%s -- %s", d->type_name, size);
    SetWindowTextA(d->text_box, text);
}

void SaveAs(UnhandledDialog* d) {
    char path[sizeof d->block->path] = "";
    if (WaiterAlive(d)) Str_CopyN(path, d->block->path, sizeof path - 1);
    int chosen =
        Dlg_SaveAs(d->dialog, nullptr, path, sizeof path, SAVEAS_ANY, App_LoadString(IDS_SAVE_AS));
    // The load may have ended while the Save As dialog was up, so the waiter is checked again
    // before the path is written.
    if (chosen != SAVEAS_CANCELLED && WaiterAlive(d)) {
        Str_CopyN(d->block->path, path, sizeof d->block->path - 1);
        SetAnswer(d, 1);
    } else {
        SetAnswer(d, 2);
    }
    // Posted, not sent: closing ends in WM_NCDESTROY, which frees d, so it must wait until this
    // function has returned.
    PostMessageA(d->dialog, WM_CLOSE, 0, 0);
}

// Only opens the configuring dialog; the result arrives later as WM_FILETYPE_CONFIGURED, and this
// dialog stays open until then.
void ConfigureHelper(UnhandledDialog* d) {
    FileTypeRecord* record = FileType_Find(d->type_name);
    if (!record)
        record = FileType_Add(d->type_name, nullptr, nullptr, "binary", nullptr, nullptr, nullptr);
    if (record && s_openFileType) s_openFileType(d->dialog, record, 0);
}

// Any wParam but 1, or no record, leaves the question open for another choice.
void Configured(UnhandledDialog* d, WPARAM confirmed, LPARAM lParam) {
    const FileTypeRecord* r = reinterpret_cast<const FileTypeRecord*>(lParam);
    if (confirmed != 1 || !r) return;
    FileType_Add(Atom_Name(r->type), r->description, r->suffixes, Atom_Name(r->encoding), r->helper,
                 r->converter, r->service);
    // The load goes on with the new helper; the table is kept for the next run too.
    Prefs_SaveViewers();
    SetAnswer(d, 3);
    PostMessageA(d->dialog, WM_CLOSE, 0, 0);
}

}  // namespace

// Examples: 1234 gives the parts 1 and 234, 10000 gives "9 KB", and 1572864 gives 1 and 5 for the
// MB text. Divisions round down, so 1022976 (999 * 1024), the first size in MB, gives 0 and 9.
void Unhandled_SizeText(int32_t size, char* out, size_t out_size) {
    if (size <= 0)
        Str_CopyN(out, App_LoadString(IDS_UNKNOWN_SIZE), (int32_t)out_size - 1);
    else if (size < 1000)
        snprintf(out, out_size, App_LoadString(IDS_SIZE_BYTES), (long)size);
    else if (size < 10000)
        snprintf(out, out_size, App_LoadString(IDS_SIZE_THOUSANDS), (long)(size / 1000),
                 (long)(size % 1000));
    else if (size < 999 * 1024)
        snprintf(out, out_size, "%ld KB", (long)(size / 1024));
    else
        snprintf(out, out_size, App_LoadString(IDS_SIZE_MB), (long)(size / 1048576),
                 (long)((size % 1048576) * 10LL / 1048576));
}

void Unhandled_SetFileTypeOpener(FileTypeDialogOpener opener) { s_openFileType = opener; }

// Dlg_UnhandledFileType.
static int OpenDialog(WindowContext* window, SetupParams* block, Thread* thread) {
    if (!block) return 0;
    // Set before anything can fail, so the block holds a valid answer on each later return.
    block->answer = 2;
    UnhandledDialog* d = static_cast<UnhandledDialog*>(Mem_Alloc(sizeof(UnhandledDialog)));
    if (!d) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return 0;
    }
    Str_CopyN(d->type_name, Atom_Name(block->content_type) ? Atom_Name(block->content_type) : "",
              sizeof d->type_name - 1);
    d->size = block->content_length;
    d->block = block;
    d->thread = thread;
    d->owner = window ? window->doc_window : nullptr;
    HINSTANCE instance = App.instance ? App.instance : GetModuleHandleA(nullptr);
    // The dialog takes d over through WM_INITDIALOG and frees it in WM_NCDESTROY.
    HWND dlg = CreateDialogParamA(instance, MAKEINTRESOURCEA(IDD_UNHANDLED_TYPE), d->owner,
                                  Prefs_UnhandledTypeDlgProc, reinterpret_cast<LPARAM>(d));
    if (!dlg) {
        Mem_Free(d);
        App_ReportError(window, IDS_CANNOT_CREATE_DIALOG, "Unhandled File Type", nullptr);
        return 0;
    }
    ShowWindow(dlg, SW_SHOW);
    // Returned as soon as the dialog shows, before there is an answer.
    return 1;
}

INT_PTR CALLBACK Prefs_UnhandledTypeDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    UnhandledDialog* d = Data(dlg);
    // Cancel and the system menu's Close leave the preset answer: cancel.
    if (INT_PTR result;
        Dlg_ModelessMessage(dlg, msg, wParam, d ? d->owner : nullptr, nullptr, &result))
        return result;
    switch (msg) {
        case WM_INITDIALOG:
            d = reinterpret_cast<UnhandledDialog*>(lParam);
            SetWindowLongPtrA(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(d));
            d->dialog = dlg;
            d->text_box = GetDlgItem(dlg, IDC_UNHANDLED_TEXT);
            if (d->owner) EnableWindow(d->owner, FALSE);
            FillText(d);
            // This is the general type for arbitrary bytes, so it names no format that a helper
            // could be chosen for.
            if (strcmp(d->type_name, "application/octet-stream") == 0)
                EnableWindow(GetDlgItem(dlg, IDC_UNHANDLED_CONFIGURE), FALSE);
            // The focus on the default answer, not on the text (which it would select).
            SetFocus(GetDlgItem(dlg, IDOK));
            // FALSE keeps the dialog manager from moving the focus that was just set.
            return FALSE;
        case WM_COMMAND:
            if (!d) return FALSE;
            if (LOWORD(wParam) == IDOK) SaveAs(d);
            if (LOWORD(wParam) == IDC_UNHANDLED_CONFIGURE) ConfigureHelper(d);
            return TRUE;
        case WM_FILETYPE_CONFIGURED:
            if (d) Configured(d, wParam, lParam);
            return TRUE;
        case WM_NCDESTROY:
            if (d) {
                // Cleared before the state is freed, so that a later message finds null.
                SetWindowLongPtrA(dlg, DWLP_USER, 0);
                // The load resumes only here, when the answer is final.
                if (WaiterAlive(d)) Thread_Unblock(d->thread);
                Mem_Free(d);
            }
            return FALSE;
    }
    return FALSE;
}

void Unhandled_AddServices(ShellServices* services) {
    services->Dlg_UnhandledFileType = OpenDialog;
}

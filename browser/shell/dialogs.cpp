// The small dialogs. The prompt is modeless, as the message loop runs no modal loops of its
// own; the file dialogs are the common dialogs, run with every window disabled under the modal
// lock so no thread opens another dialog meanwhile.
#include "browser/shell/dialogs.h"

#include <shlobj.h>

#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/commands.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "browser/shell/winlist.h"
#include "platform/syscalls/syscalls.h"

// Remembered between calls, one value each for every window.
static char s_openDirectory[512];
// Filter indexes of the common dialogs count from 1; 0 would select the custom filter.
static DWORD s_openFilter = 1;
static char s_saveDirectory[MAX_PATH];
static DWORD s_saveFilter = 1;
// Holds the latest choice while it is trimmed. It is not a starting directory: Dlg_SelectDirectory
// takes that from the caller's path.
static char s_selectDirectory[MAX_PATH];

// Falls back to the program's own module, so that resources can be loaded while App.instance is
// not set.
static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

// The browser window whose frame is `owner`; null for other owners (the hidden window).
static WindowContext* OwnerContext(HWND owner) {
    // The owner is tested inside the loop condition, so a null owner cannot match a window that
    // has no frame.
    for (WindowContext* w = App.window_list; owner && w; w = w->next)
        if (w->frame == owner) return w;
    return nullptr;
}

// ---- Prompt

HWND Dlg_Prompt(HWND owner, const char* caption, const char* prompt, const char* initial,
                char* answer, int answer_size, void (*callback)(HWND owner)) {
    // The answer buffer must outlive this call: the dialog is modeless and writes to it when OK is
    // pressed. The text pointers are stored as they are, but are read only in WM_INITDIALOG, which
    // runs before the creation returns.
    if (!answer || answer_size < 1) return nullptr;
    PromptDialog* r = static_cast<PromptDialog*>(Mem_Alloc(sizeof(PromptDialog)));
    if (!r) return nullptr;
    r->prompt = prompt ? prompt : "";
    r->initial = initial ? initial : "";
    r->answer = answer;
    r->answer_size = answer_size;
    r->caption = caption;
    r->callback = callback;
    r->owner = owner;
    // A created dialog owns the record from here on and frees it in WM_NCDESTROY.
    HWND dlg = Dlg_CreateModeless(owner, IDD_PROMPT, Dlg_PromptProc, (LPARAM)r, "Prompt Dialog");
    if (!dlg) Mem_Free(r);
    return dlg;
}

// Shared first step of a modeless dialog procedure. True means the message is finished and *result
// is what to return; false passes it on to the dialog's own switch.
bool Dlg_ModelessMessage(HWND dlg, UINT msg, WPARAM wParam, HWND owner, int16_t* confirmed,
                         INT_PTR* result) {
    if (Dlg_TrackActive(dlg, msg, wParam, result)) return true;
    switch (msg) {
        case WM_COMMAND:
            if (LOWORD(wParam) != IDCANCEL) return false;
            *result = Dlg_ModelessEnd(dlg, confirmed, 0);
            return true;
        case WM_CLOSE:
            EnableWindow(dlg, FALSE);
            // The owner is enabled before the dialog is destroyed. Windows cannot activate a
            // disabled owner and would bring some other window forward.
            if (owner) EnableWindow(owner, TRUE);
            DestroyWindow(dlg);
            *result = TRUE;
            return true;
    }
    return false;
}

HWND Dlg_CreateModeless(HWND owner, int id, DLGPROC proc, LPARAM param, const char* caption) {
    HWND dlg = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(id), owner, proc, param);
    if (!dlg) {
        App_ReportError(OwnerContext(owner), IDS_CANNOT_CREATE_DIALOG, caption, nullptr);
        return nullptr;
    }
    // Shown explicitly, so the dialog appears even when its template lacks the visible style.
    ShowWindow(dlg, SW_SHOW);
    return dlg;
}

// On success the lock stays held for the life of the dialog, which therefore has to end through
// Dlg_CloseOverAll. On failure it is released here, or every window would stay disabled.
HWND Dlg_CreateOverAll(HWND owner, int id, DLGPROC proc, LPARAM param, const char* caption) {
    if (!App_EnableAllWindows(0, 1)) return nullptr;
    HWND dlg = Dlg_CreateModeless(owner, id, proc, param, caption);
    if (!dlg) App_EnableAllWindows(1, 1);
    return dlg;
}

INT_PTR Dlg_CloseOverAll(HWND dlg) {
    // Same order as in Dlg_ModelessMessage: the other windows can take the activation before this
    // one disappears.
    EnableWindow(dlg, FALSE);
    App_EnableAllWindows(1, 1);
    DestroyWindow(dlg);
    return TRUE;
}

void Dlg_BringForward(HWND dlg) {
    // A disabled dialog is waiting for another window, so the next enabled one comes forward in
    // its place.
    if (IsWindowEnabled(dlg))
        WinList_Activate(dlg);
    else
        WinList_ActivateNextEnabled(dlg);
}

bool Dlg_IconicMessage(HWND dlg, UINT msg, INT_PTR* result) {
    HICON icon = LoadIconA(Instance(), MAKEINTRESOURCEA(IDI_NAVORA));
    switch (msg) {
        case WM_PAINT: {
            // A dialog that is not minimized is left to the normal painting; false is returned
            // before BeginPaint, so the update region is still intact.
            if (!IsIconic(dlg)) return false;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dlg, &ps);
            DefWindowProcA(dlg, WM_ICONERASEBKGND, (WPARAM)dc, 0);
            DrawIcon(dc, 0, 0, icon);
            EndPaint(dlg, &ps);
            *result = TRUE;
            return true;
        }
        case WM_ERASEBKGND:
            if (!IsIconic(dlg)) return false;
            // A dialog procedure's TRUE only says that the message was handled; the message's own
            // answer has to be stored in DWLP_MSGRESULT. WM_QUERYDRAGICON below is an exception
            // whose value is returned directly.
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 1);
            *result = TRUE;
            return true;
        case WM_QUERYDRAGICON:
            *result = (INT_PTR)icon;
            return true;
    }
    return false;
}

bool Dlg_ClickWhileDisabled(HWND dlg, UINT msg, LPARAM lParam) {
    // A disabled window gets no button messages, but WM_SETCURSOR still arrives with the mouse
    // message in the high word of lParam. Plain movement and 0, which stands for menu mode, are
    // not clicks.
    if (msg != WM_SETCURSOR || IsWindowEnabled(dlg) || HIWORD(lParam) == 0 ||
        HIWORD(lParam) == WM_MOUSEMOVE)
        return false;
    WinList_ActivateNextEnabled(dlg);
    return true;
}

INT_PTR Dlg_ModelessEnd(HWND dlg, int16_t* confirmed, int16_t answer) {
    if (confirmed) *confirmed = answer;
    // Posted and not sent, so the dialog procedure finishes with its record before WM_CLOSE leads
    // to its destruction. The answer is already stored by then.
    PostMessageA(dlg, WM_CLOSE, 0, 0);
    return TRUE;
}

INT_PTR CALLBACK Dlg_PromptProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Null until WM_INITDIALOG has stored the record; a dialog gets messages such as WM_SETFONT
    // before that.
    PromptDialog* r = reinterpret_cast<PromptDialog*>(GetWindowLongPtrA(dlg, DWLP_USER));
    if (INT_PTR result; Dlg_ModelessMessage(dlg, msg, wParam, r ? r->owner : nullptr,
                                            r ? &r->confirmed : nullptr, &result))
        return result;
    switch (msg) {
        case WM_INITDIALOG: {
            r = reinterpret_cast<PromptDialog*>(lParam);
            SetWindowLongPtrA(dlg, DWLP_USER, (LONG_PTR)r);
            // Disabling the owner makes the prompt behave as modal to that one window; WM_CLOSE
            // enables it again.
            if (r->owner) EnableWindow(r->owner, FALSE);
            SetDlgItemTextA(dlg, IDC_PROMPT_TEXT, r->prompt);
            if (!r->prompt[0]) EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
            HWND edit = GetDlgItem(dlg, IDC_PROMPT_EDIT);
            // Leaves room for the terminator: an answer buffer of 256 bytes takes 255 characters.
            SendMessageA(edit, EM_LIMITTEXT, (WPARAM)(r->answer_size - 1), 0);
            SetWindowTextA(edit, r->initial);
            SetWindowTextA(dlg, r->caption ? r->caption : (App.short_name ? App.short_name : ""));
            return TRUE;
        }
        case WM_COMMAND: {
            if (!r || LOWORD(wParam) != IDOK) return FALSE;
            // Enter reaches here even while OK is greyed.
            if (!IsWindowEnabled(GetDlgItem(dlg, IDOK))) return TRUE;
            GetDlgItemTextA(dlg, IDC_PROMPT_EDIT, r->answer, r->answer_size);
            // Trailing spaces are cut in place, so "abc  " goes from length 5 to 3. An answer of
            // spaces alone becomes empty and still counts as confirmed.
            size_t n = strlen(r->answer);
            while (n > 0 && r->answer[n - 1] == ' ') r->answer[--n] = 0;
            return Dlg_ModelessEnd(dlg, &r->confirmed, 1);
        }
        case WM_NCDESTROY:
            // The last message of the window, and the one place where the record is freed. The
            // callback waits until here, when WM_CLOSE has enabled the owner and the dialog is
            // gone, so it can open a new one.
            if (r) {
                SetWindowLongPtrA(dlg, DWLP_USER, 0);
                // An owner that is going away takes the answer with it.
                if (r->confirmed && r->callback && (!r->owner || IsWindow(r->owner)))
                    r->callback(r->owner);
                Mem_Free(r);
            }
            return FALSE;
    }
    return FALSE;
}

// ---- File dialogs

OPENFILENAMEA Dlg_FileDialogRecord(HWND owner, const char* filter, DWORD filter_index, char* file,
                                   DWORD file_size, const char* initial_directory,
                                   const char* title, DWORD flags) {
    // Fields not set below stay zero. The record only points to the caller's buffers, so the
    // filter, file and directory must live until the dialog has returned.
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = owner;
    ofn.hInstance = Instance();
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = filter_index;
    ofn.lpstrFile = file;
    ofn.nMaxFile = file_size;
    ofn.lpstrInitialDir = initial_directory;
    ofn.lpstrTitle = title;
    ofn.Flags = flags;
    return ofn;
}

// The chosen path cut just behind its last separator.
static void RememberDirectory(char* out, size_t size, const OPENFILENAMEA& ofn) {
    lstrcpynA(out, ofn.lpstrFile, (int)size);
    // nFileOffset is the index of the file name: 8 for "C:\docs\a.htm", which leaves "C:\docs\".
    // If it lies outside the buffer, the name is stripped from the copied text instead.
    if (ofn.nFileOffset < size)
        out[ofn.nFileOffset] = 0;
    else
        App_StripFileName(out);
}

void Dlg_OpenLocal(HWND frame) {
    if (!App_EnableAllWindows(0, 1)) return;
    // Only the first call starts in the program directory; later ones start where the last file
    // was chosen.
    if (!s_openDirectory[0]) {
        char dir[MAX_PATH];
        Prefs_GetProgramDir(dir);
        lstrcpynA(s_openDirectory, dir, sizeof s_openDirectory);
    }
    char filter[512] = {};
    App_LoadStringList(IDS_FILTER_OPEN_LOCAL, filter, sizeof filter);
    char file[MAX_PATH] = "";
    // OFN_NOCHANGEDIR keeps the dialog from moving the current directory, which belongs to the
    // whole process.
    OPENFILENAMEA ofn = Dlg_FileDialogRecord(
        frame, filter, s_openFilter, file, sizeof file, s_openDirectory,
        App_LoadString(IDS_OPEN_LOCAL), OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
    const BOOL chosen = Sys.GetOpenFileNameA(&ofn);
    // Unlocked before the result is looked at, so that cancelling enables the windows as well.
    App_EnableAllWindows(1, 1);
    if (!chosen || !file[0]) return;
    // Filter and directory are remembered only after a choice; cancelling leaves the earlier ones.
    s_openFilter = ofn.nFilterIndex;
    RememberDirectory(s_openDirectory, sizeof s_openDirectory, ofn);
    Cmd_LoadLocalFile(frame, file);
}

// Returns the shared buffer itself, so the text behind the pointer changes with the next save.
const char* Dlg_SaveDirectory() {
    // Not the Windows directory, where the temporary directory defaults to: a user saves into
    // the documents directory, and then where the last save went.
    if (!s_saveDirectory[0] && FAILED(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr,
                                                       SHGFP_TYPE_CURRENT, s_saveDirectory)))
        Prefs_GetTempDir(sizeof s_saveDirectory, 0, s_saveDirectory);
    return s_saveDirectory;
}

void Dlg_RememberSaveDirectory(const char* path) {
    if (!path || !path[0]) return;
    const char* slash = strrchr(path, '\\');
    // The separator is kept and a byte is needed for the terminator, so at most 259 characters
    // fit. "C:\a\b.txt" has its last separator at index 4, and the 5 characters "C:\a\" are
    // copied.
    if (!slash || (size_t)(slash - path + 1) >= sizeof s_saveDirectory) return;
    memcpy(s_saveDirectory, path, (size_t)(slash - path + 1));
    s_saveDirectory[slash - path + 1] = 0;
}

// Returns the chosen filter's index, counted from 1, from which the caller can tell the format, or
// SAVEAS_CANCELLED. file_name is changed only on success.
int Dlg_SaveAs(HWND owner, const char* initial_directory, char* file_name, size_t size, int kind,
               const char* title) {
    if (!file_name || size == 0) return SAVEAS_CANCELLED;
    if (!App_EnableAllWindows(0, 1)) return SAVEAS_CANCELLED;
    // The caller's directory replaces the remembered one even if the dialog is then cancelled.
    if (initial_directory && initial_directory[0])
        lstrcpynA(s_saveDirectory, initial_directory, sizeof s_saveDirectory);
    // Called for its effect: it fills the remembered directory if that is still empty.
    Dlg_SaveDirectory();
    int filter_id = IDS_FILTER_HTML;
    // GIF, JPEG and text start at their first filter, because an index left from another kind's
    // list would select something unrelated. The other kinds keep the last index.
    switch (kind) {
        case SAVEAS_ANY:
            filter_id = IDS_FILTER_ALL;
            break;
        case SAVEAS_DOCUMENT:
            filter_id = IDS_FILTER_HTML_TEXT;
            break;
        case SAVEAS_GIF:
            filter_id = IDS_FILTER_GIF_BMP;
            s_saveFilter = 1;
            break;
        case SAVEAS_JPEG:
            filter_id = IDS_FILTER_JPEG_BMP;
            s_saveFilter = 1;
            break;
        case SAVEAS_TEXT:
            filter_id = IDS_FILTER_TEXT;
            s_saveFilter = 1;
            break;
        default:
            break;
    }
    char filter[512] = {};
    App_LoadStringList(filter_id, filter, sizeof filter);
    char file[MAX_PATH] = "";
    lstrcpynA(file, file_name, sizeof file);
    OPENFILENAMEA ofn =
        Dlg_FileDialogRecord(owner, filter, s_saveFilter, file, sizeof file, s_saveDirectory, title,
                             OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR);
    const BOOL chosen = Sys.GetSaveFileNameA(&ofn);
    App_EnableAllWindows(1, 1);
    // A path the caller's buffer cannot hold whole would name another file.
    if (!chosen || !file[0] || strlen(file) >= size) return SAVEAS_CANCELLED;
    s_saveFilter = ofn.nFilterIndex ? ofn.nFilterIndex : 1;
    RememberDirectory(s_saveDirectory, sizeof s_saveDirectory, ofn);
    lstrcpynA(file_name, file, (int)size);
    return (int)s_saveFilter;
}

int Dlg_SelectDirectory(HWND owner, char* path, size_t size) {
    if (!path || size == 0) return 0;
    char filter[64] = {};
    App_LoadStringList(IDS_FILTER_ALL, filter, sizeof filter);
    // The dialog wants a file; the name is a placeholder that the user never sees.
    char file[MAX_PATH] = "not.txt";
    OPENFILENAMEA ofn =
        Dlg_FileDialogRecord(owner, filter, 1, file, sizeof file, path[0] ? path : nullptr,
                             App_LoadString(IDS_SELECT_DIRECTORY),
                             OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_ENABLETEMPLATE);
    // Taken from the module in hInstance because of OFN_ENABLETEMPLATE; the flag and the name have
    // to be set together.
    ofn.lpTemplateName = MAKEINTRESOURCEA(IDD_SELECT_DIRECTORY);
    if (!Sys.GetOpenFileNameA(&ofn) || !file[0]) return 0;
    RememberDirectory(s_selectDirectory, sizeof s_selectDirectory, ofn);
    // Cut at the separator itself, except for a drive's root ("C:\").
    size_t n = strlen(s_selectDirectory);
    // "C:\docs\" becomes "C:\docs". "C:\" has length 3 and a colon at index 1 and stays whole,
    // since "C:" alone means the current directory of that drive.
    if (n > 1 && s_selectDirectory[n - 1] == '\\' && !(n == 3 && s_selectDirectory[1] == ':'))
        s_selectDirectory[n - 1] = 0;
    // A result that does not fit with its terminator counts as no choice, and the caller's path
    // stays as it was.
    if (strlen(s_selectDirectory) >= size) return 0;
    lstrcpynA(path, s_selectDirectory, (int)size);
    return 1;
}

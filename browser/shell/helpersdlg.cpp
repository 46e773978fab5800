// The Helpers dialog, which lists the file-type table, and Configure File Type, which edits one
// type. Every list line keeps its type's name, so two types with one description stay apart.
#include "browser/shell/helpersdlg.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/filetype.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/helpers.h"
#include "browser/shell/prefs.h"
#include "platform/syscalls/syscalls.h"

namespace {

// ---- Configure File Type: one at a time, its state program-wide.

HWND s_typeOwner;
FileTypeRecord* s_typeRecord;
// The dialog edits this copy, so Cancel leaves the caller's record alone. It must be static:
// WM_DIALOG_RESULT carries its address and is handled after the dialog has been destroyed.
FileTypeRecord s_copy;
int s_typeIsNew;
// Cleared at each opening, so a dialog closed without OK counts as cancelled.
int16_t s_confirmed;
// The folder where Browse starts, kept from one use to the next while the program runs.
char s_helperDirectory[MAX_PATH];

// False for a null record and for a type atom that has no name.
bool IsType(const FileTypeRecord* record, const char* name) {
    const char* type = record ? Atom_Name(record->type) : nullptr;
    return type && strcmp(type, name) == 0;
}

void InitFileType(HWND dlg) {
    // The dialog is modeless, so disabling the owner is what makes it behave as modal. WM_CLOSE
    // enables it again.
    if (s_typeOwner) EnableWindow(s_typeOwner, FALSE);
    s_copy = *s_typeRecord;
    SetDlgItemTextA(dlg, IDC_FILE_TYPE_DESCRIPTION, s_copy.description);
    // The name can be typed only for a new type. For an existing one the edit box gives way to
    // plain text, because the name is the key in the table.
    ShowWindow(GetDlgItem(dlg, IDC_FILE_TYPE_MIME), s_typeIsNew ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(dlg, IDC_FILE_TYPE_MIME_TEXT), s_typeIsNew ? SW_HIDE : SW_SHOW);
    if (s_typeIsNew) {
        // OK stays grey until EN_CHANGE reports a name that is not empty.
        EnableWindow(GetDlgItem(dlg, IDOK), FALSE);
    } else {
        const char* name = Atom_Name(s_copy.type);
        SetDlgItemTextA(dlg, IDC_FILE_TYPE_MIME_TEXT, name ? name : "");
    }
    SetDlgItemTextA(dlg, IDC_FILE_TYPE_SUFFIXES, s_copy.suffixes);
    const char* encoding = Atom_Name(s_copy.encoding);
    // A new type starts as binary. An existing type with another encoding, or none, shows as text.
    bool binary = s_typeIsNew || (encoding && strcmp(encoding, "binary") == 0);
    CheckRadioButton(dlg, IDC_FILE_TYPE_BINARY, IDC_FILE_TYPE_TEXT,
                     binary ? IDC_FILE_TYPE_BINARY : IDC_FILE_TYPE_TEXT);
    SetDlgItemTextA(dlg, IDC_FILE_TYPE_HELPER, s_copy.helper);
    SetDlgItemTextA(dlg, IDC_FILE_TYPE_SERVICE, s_copy.service);
    if (s_copy.converter)
        SetDlgItemTextA(dlg, IDC_FILE_TYPE_NOTE, App_LoadString(IDS_TYPE_BUILT_IN));
}

// The chosen program, quoted so that a path with blanks starts that program, and the
// placeholder of the downloaded file.
void BrowseHelper(HWND dlg) {
    // The program's own directory is only the starting point for the first Browse.
    if (!s_helperDirectory[0]) Prefs_GetProgramDir(s_helperDirectory);
    char filter[64] = {};
    App_LoadStringList(IDS_FILTER_EXE, filter, sizeof filter);
    char file[MAX_PATH] = "";
    OPENFILENAMEA ofn = Dlg_FileDialogRecord(
        dlg, filter, 1, file, sizeof file, s_helperDirectory, App_LoadString(IDS_SELECT_HELPER),
        OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY);
    if (!Sys.GetOpenFileNameA(&ofn) || !file[0]) return;
    lstrcpynA(s_helperDirectory, file, sizeof s_helperDirectory);
    // nFileOffset is the index of the file name within the path, so cutting there leaves the
    // folder: for C:\APPS\VIEW.EXE it is 8, which leaves C:\APPS\.
    if (ofn.nFileOffset < sizeof s_helperDirectory) s_helperDirectory[ofn.nFileOffset] = 0;
    char command[sizeof s_copy.helper];
    // VIEW.EXE in that folder gives "C:\APPS\VIEW.EXE" %s. A command that does not fit is dropped
    // whole, since a cut one would lose its closing quote or the placeholder.
    if (snprintf(command, sizeof command, "\"%s\" %%s", file) >= (int)sizeof command) return;
    SetDlgItemTextA(dlg, IDC_FILE_TYPE_HELPER, command);
}

// Moves the controls into s_copy, which WM_CLOSE then hands to the owner. An existing type keeps
// its atom.
void TakeFileType(HWND dlg) {
    char text[256];
    GetDlgItemTextA(dlg, IDC_FILE_TYPE_DESCRIPTION, text, sizeof text);
    lstrcpynA(s_copy.description, text, sizeof s_copy.description);
    if (s_typeIsNew) {
        GetDlgItemTextA(dlg, IDC_FILE_TYPE_MIME, text, sizeof text);
        // Atom 0 stands for no name, and WM_CLOSE does not copy such a record back.
        s_copy.type = text[0] ? Atom_Get(text) : 0;
    }
    GetDlgItemTextA(dlg, IDC_FILE_TYPE_SUFFIXES, s_copy.suffixes, sizeof s_copy.suffixes);
    GetDlgItemTextA(dlg, IDC_FILE_TYPE_HELPER, s_copy.helper, sizeof s_copy.helper);
    // This type covers any unknown binary data, so it never keeps a helper. It has to be cleared
    // before view_mode is derived from the helper below.
    if (IsType(&s_copy, "application/octet-stream")) s_copy.helper[0] = 0;
    s_copy.encoding =
        Atom_Get(IsDlgButtonChecked(dlg, IDC_FILE_TYPE_BINARY) == BST_CHECKED ? "binary" : "8bit");
    // A helper wins over a built-in converter; with neither, the mode is VIEW_ASKED.
    s_copy.view_mode = s_copy.helper[0]   ? VIEW_HELPER
                       : s_copy.converter ? VIEW_BUILTIN
                                          : VIEW_ASKED;
    GetDlgItemTextA(dlg, IDC_FILE_TYPE_SERVICE, s_copy.service, 256);
}

// ---- Helpers.

HWND s_helpers;
HWND s_focus;                      // the control that had the focus before the last command
// Entry i belongs to list line i. This holds only while lines are appended in order, so the list
// box must not sort.
std::vector<std::string> s_types;  // each line's type name

// Looks the record up by name each time, so no record pointer is kept while the table changes.
// Null when no line is selected.
FileTypeRecord* SelectedType(HWND dlg) {
    LRESULT line = SendDlgItemMessageA(dlg, IDC_HELPERS_LIST, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR || line < 0 || (size_t)line >= s_types.size()) return nullptr;
    return FileType_Find(s_types[(size_t)line].c_str());
}

// Must run after every change of selection. A type with a converter can be edited but not deleted,
// and www/present can be deleted only if it has no converter.
void UpdateHelpers(HWND dlg) {
    FileTypeRecord* record = SelectedType(dlg);
    bool present = IsType(record, "www/present");
    EnableWindow(GetDlgItem(dlg, IDC_HELPERS_EDIT), record && !present);
    EnableWindow(GetDlgItem(dlg, IDC_HELPERS_DELETE), record && !record->converter);
    const char* note = "";
    if (present)
        note = App_LoadString(IDS_TYPE_NOT_CONFIGURABLE);
    else if (record)
        note = record->helper[0]   ? record->helper
               : record->converter ? App_LoadString(IDS_TYPE_BUILT_IN)
                                   : "";
    SetDlgItemTextA(dlg, IDC_HELPERS_NOTE, note);
}

void FillHelpers(HWND dlg, const char* select) {
    HWND list = GetDlgItem(dlg, IDC_HELPERS_LIST);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // Cleared together with the list box, or the line numbers would point at the wrong types.
    s_types.clear();
    for (int32_t i = 0, n = Hash_Count(App.file_types); i < n; ++i) {
        const char* type = nullptr;
        int32_t data = 0;
        if (Hash_GetByIndex(App.file_types, i, &type, nullptr, &data) != 0 || !type || !data)
            continue;
        const FileTypeRecord* record = (const FileTypeRecord*)(intptr_t)data;
        LRESULT line = SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)record->description);
        // A line that could not be added gets no name either, which keeps both lists in step.
        if (line < 0) continue;
        s_types.push_back(type);
        if (select && strcmp(type, select) == 0) SendMessageA(list, LB_SETCURSEL, (WPARAM)line, 0);
    }
    // Neither resetting the list nor LB_SETCURSEL sends LBN_SELCHANGE, so the buttons and the note
    // are updated here.
    UpdateHelpers(dlg);
}

void EditSelected(HWND dlg) {
    FileTypeRecord* record = SelectedType(dlg);
    // Checked again because a double-click comes here without passing the greyed Edit button.
    if (!record || IsType(record, "www/present")) return;
    static FileTypeRecord copy;  // kept while Configure File Type is open
    // Prefs_OpenFileType returns while the dialog is still open, so the copy has to outlive this
    // call. The table's own record changes only in StoreEdited.
    copy = *record;
    Prefs_OpenFileType(dlg, &copy, 0);
}

void AddType(HWND dlg) {
    static FileTypeRecord blank;
    // Emptied each time, since after OK the static record holds the values of the type added
    // before.
    blank = FileTypeRecord();
    Prefs_OpenFileType(dlg, &blank, 1);
}

void DeleteSelected(HWND dlg) {
    FileTypeRecord* record = SelectedType(dlg);
    if (!record || record->converter) return;
    // A copy of the name, because FillHelpers empties s_types at the end.
    std::string type =
        s_types[(size_t)SendDlgItemMessageA(dlg, IDC_HELPERS_LIST, LB_GETCURSEL, 0, 0)];
    // A null value makes WritePrivateProfileStringA delete the key, so the type leaves each of the
    // four sections.
    for (int section : {IDS_SECTION_SUFFIXES, IDS_SECTION_ENCODINGS, IDS_SECTION_DESCRIPTIONS,
                        IDS_SECTION_HOW_TO_PRESENT})
        WritePrivateProfileStringA(App_LoadString(section), type.c_str(), nullptr, App.ini_path);
    // The table entry goes before the record is freed, so that the table never refers to freed
    // memory.
    int32_t index = Hash_Find(App.file_types, type.c_str(), nullptr, nullptr);
    if (index >= 0) Hash_DeleteIndex(App.file_types, index);
    Mem_Free(record);
    FillHelpers(dlg, nullptr);
}

void StoreEdited(HWND dlg, const FileTypeRecord* edited) {
    const char* name = edited ? Atom_Name(edited->type) : nullptr;
    if (!name) return;
    std::string type = name;  // Atom_Get below may move the pool
    // The edited suffix list replaces the old one rather than joining it.
    if (FileTypeRecord* existing = FileType_Find(type.c_str())) {
        // Also reached when Add names a type that already exists; its old suffixes are then
        // replaced too.
        existing->suffixes[0] = 0;
        existing->suffix_count = 0;
    }
    const char* encoding_name = Atom_Name(edited->encoding);
    std::string encoding = encoding_name ? encoding_name : "";
    FileTypeRecord* stored = FileType_Add(type.c_str(), edited->description, edited->suffixes,
                                          encoding.empty() ? nullptr : encoding.c_str(),
                                          edited->helper, edited->converter, edited->service);
    // FileType_Add takes no view mode, so it is set on the stored record afterwards.
    if (stored) stored->view_mode = edited->view_mode;
    FillHelpers(dlg, type.c_str());
    // The owner lost the focus when it was disabled, so it returns to the control that was in use,
    // if that still exists.
    if (s_focus && IsWindow(s_focus)) SetFocus(s_focus);
}

}  // namespace

INT_PTR CALLBACK Prefs_FileTypeDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (INT_PTR result; Dlg_TrackActive(dlg, msg, wParam, &result)) return result;
    if (Dlg_ClickWhileDisabled(dlg, msg, lParam)) return TRUE;
    switch (msg) {
        case WM_INITDIALOG:
            InitFileType(dlg);
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_FILE_TYPE_MIME:
                    if (HIWORD(wParam) == EN_CHANGE)
                        EnableWindow(GetDlgItem(dlg, IDOK),
                                     GetWindowTextLengthA(GetDlgItem(dlg, IDC_FILE_TYPE_MIME)) > 0);
                    return TRUE;
                case IDC_FILE_TYPE_BROWSE:
                    BrowseHelper(dlg);
                    return TRUE;
                case IDOK:
                    // Enter reaches here even while OK is greyed.
                    if (!IsWindowEnabled(GetDlgItem(dlg, IDOK))) return TRUE;
                    // Must come before the dialog ends, while the controls can still be read.
                    TakeFileType(dlg);
                    return Dlg_ModelessEnd(dlg, &s_confirmed, 1);
                case IDCANCEL:
                    return Dlg_ModelessEnd(dlg, &s_confirmed, 0);
            }
            return FALSE;
        case WM_CLOSE:
            EnableWindow(dlg, FALSE);
            // The owner is enabled before the dialog is destroyed; otherwise Windows would pass
            // activation to some other window.
            if (s_typeOwner) EnableWindow(s_typeOwner, TRUE);
            if (s_confirmed && s_copy.type && s_typeRecord) *s_typeRecord = s_copy;
            // Posted after OK and Cancel alike, with s_confirmed telling them apart. The owner
            // handles it once this procedure has returned.
            if (s_typeOwner)
                PostMessageA(s_typeOwner, WM_DIALOG_RESULT, (WPARAM)s_confirmed, (LPARAM)&s_copy);
            DestroyWindow(dlg);
            return TRUE;
        case WM_NCDESTROY:
            return FALSE;
    }
    return FALSE;
}

HWND Prefs_OpenFileType(HWND owner, FileTypeRecord* record, int is_new) {
    if (!record) return nullptr;
    // The state is set before the dialog is created, because WM_INITDIALOG runs during creation
    // and reads it. A second call while one dialog is open would overwrite the first one's state.
    s_typeOwner = owner;
    s_typeRecord = record;
    s_typeIsNew = is_new ? 1 : 0;
    s_confirmed = 0;
    return Dlg_CreateModeless(owner, IDD_FILE_TYPE, Prefs_FileTypeDlgProc, 0,
                              "Configure File Type");
}

INT_PTR CALLBACK Prefs_HelpersDlgProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (INT_PTR result; Dlg_TrackActive(dlg, msg, wParam, &result)) return result;
    if (Dlg_ClickWhileDisabled(dlg, msg, lParam)) return TRUE;
    switch (msg) {
        case WM_INITDIALOG:
            s_helpers = dlg;
            FillHelpers(dlg, nullptr);
            return TRUE;
        case WM_DIALOG_RESULT:
            if (wParam == 1) StoreEdited(dlg, reinterpret_cast<const FileTypeRecord*>(lParam));
            return TRUE;
        case WM_COMMAND:
            // Taken before the command runs, because opening Configure File Type disables this
            // dialog and moves the focus.
            s_focus = GetFocus();
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                case IDC_HELPERS_CLOSE:
                    PostMessageA(dlg, WM_CLOSE, 0, 0);
                    return TRUE;
                case IDC_HELPERS_LIST:
                    if (HIWORD(wParam) == LBN_SELCHANGE) UpdateHelpers(dlg);
                    if (HIWORD(wParam) == LBN_DBLCLK) EditSelected(dlg);
                    return TRUE;
                case IDC_HELPERS_EDIT:
                    EditSelected(dlg);
                    return TRUE;
                case IDC_HELPERS_ADD:
                    AddType(dlg);
                    return TRUE;
                case IDC_HELPERS_DELETE:
                    DeleteSelected(dlg);
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            return Dlg_CloseOverAll(dlg);
        case WM_DESTROY:
            s_helpers = nullptr;
            s_types.clear();
            // The table is saved whenever the dialog goes away, even if nothing was edited.
            Prefs_SaveViewers();
            return FALSE;
        case WM_NCDESTROY:
            return FALSE;
    }
    return FALSE;
}

void Prefs_OpenHelpers(HWND owner) {
    // IsWindow guards against a handle whose window has gone without clearing the variable.
    if (s_helpers && IsWindow(s_helpers)) {
        Dlg_BringForward(s_helpers);
        return;
    }
    Dlg_CreateOverAll(owner, IDD_HELPERS, Prefs_HelpersDlgProc, 0, "Helpers");
}

HWND Prefs_HelpersWindow() { return s_helpers; }

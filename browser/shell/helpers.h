// Small shell helpers: string-table texts and internal-failure reports.
#pragma once
#include <cstddef>
#include <cstdint>

struct WindowContext;

enum {
    IDS_OUT_OF_MEMORY_CAPTION = 74,
    IDS_CONFIRM_EXIT = 111,
    IDS_WAITING_MODAL = 122,
    IDS_ERROR_PREFIX = 143,
    IDS_PREV_INSTANCE = 144,
    IDS_CANNOT_REGISTER_CLASS = 145,
    IDS_CANNOT_CREATE_WINDOW = 146,
    IDS_CANNOT_CREATE_DIALOG = 149,
    IDS_NOT_IMPLEMENTED_FOR_TYPE = 150,
};

// The string-table text (at most 255 characters; empty when there is none). Several recent
// results stay valid at once, so a message and its arguments may all come from here.
const char* App_LoadString(int id);
// A string whose '`' characters become zero bytes (file-dialog filter lists).
void App_LoadStringList(int id, char* buffer, size_t size);
// Reports an internal failure: "ERROR 0x00000000 - " and the message, through Err_Report.
void App_ReportError(WindowContext* window, int id, const char* first, const char* second);

// Starts a program (WinExec, SW_SHOWNORMAL); 1 when it did not start, else 0.
int App_RunProgram(const char* command_line);
// Appends '\' unless the text already ends with one; `size` is the buffer's size.
void App_AddBackslash(char* path, size_t size);
// Cuts a path at its last backslash; a bare file name becomes empty.
void App_StripFileName(char* path);

// True when the window with the keyboard focus is of the class (case ignored).
bool App_FocusIsClass(const char* name);
// Closes the list of a drop-down that has the focus, so that it does not stay open over a
// scroll or a click on the frame.
void App_CloseDroppedCombo();

// A listing of the plain files of a directory.
struct DirEntry {
    char name[261];
    int32_t size;
    int16_t kind;  // 1 directory, 2 file
    int16_t reserved;
};
struct DirSearch;
DirSearch* Dir_Open(const char* directory);
int Dir_Next(DirSearch* search, DirEntry* out);
void Dir_Close(DirSearch* search);

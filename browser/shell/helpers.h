// Small shell helpers: string-table texts and internal-failure reports.
#pragma once
#include <cstddef>
#include <cstdint>
#include "browser/services.h"

#include "browser/resource.h"

struct WindowContext;

// A string whose '`' characters become zero bytes (file-dialog filter lists).
void App_LoadStringList(int id, char* buffer, size_t size);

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

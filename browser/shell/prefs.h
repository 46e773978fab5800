// The settings that the browser keeps in navora.ini, and the paths and URLs built from them.
#pragma once
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "browser/services.h"

struct HashTable;

void Prefs_SetDefaults();
// Reads navora.ini (App.ini_path); a missing file, section or key leaves the default.
void Prefs_Load();
// The size and place of a frame at exit, unless it is iconic.
void Prefs_SaveWindowSize(HWND frame);
void Prefs_FreeAtExit();

// The file-type sections ([Viewers], [Suffixes], [Encodings], [MIME Descriptions],
// [XDI_Viewers]) and [Helpers].
void Prefs_LoadViewers();
BOOL Prefs_SaveViewers();  // the result of the last write

void Prefs_GetWindowsDir(char* out);
void Prefs_GetProgramDir(char* out);
// URLs of at most 1024 characters: out holds 1025 bytes.
void Prefs_GetHomePageURL(char* out);
void Prefs_GetStartPageURL(char* out);

// The command line that starts a helper application (or the mailto or telnet program) on an
// argument: each "%s" becomes the argument as plain text, every other character, '%' included,
// stays as it is. A command line from the ini file is never used as a printf format. The
// result always ends within `size` bytes.
void Prefs_FormatHelperCommand(char* out, size_t size, const char* command, const char* argument);

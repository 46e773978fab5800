// The hotlist file (nhotlist.htm): its writer, its reader, the Netscape bookmark reader, the
// backup and the settings that pick the file. No window calls here: the DLL wraps these with
// the wait cursor and its messages (hotstore.h).
#pragma once
#include <cstdio>
#include <string>

struct HotItem;

// What a field keeps when read: the most its dialog accepts.
enum { HOT_URL_MAX = 131, HOT_TITLE_MAX = 130, HOT_NAME_MAX = 131, HOT_DESC_MAX = 129 };

// Reader results; a file that nests folders deeper than HOTFILE_DEPTH_MAX is refused at the
// line of the first folder too deep, before the stack of any reader or writer runs out.
enum { HOTFILE_OK = 0, HOTFILE_NO_MEMORY = 1, HOTFILE_SYNTAX = 2, HOTFILE_TOO_DEEP = 3 };
enum { HOTFILE_DEPTH_MAX = 256 };

// Writes the whole file: title, empty line, heading, then the root's children. Text the
// layout cannot hold ('<', '&', '"', line breaks and other control bytes) is written as
// character references that the reader decodes. False when a write failed.
bool HotFile_Write(FILE* f, const HotItem* root, const char* heading);
void HotFile_WriteFolder(FILE* f, const HotItem* folder, int depth);
// Writes beside the path first and replaces the file only once the new one is complete.
bool HotFile_SaveTo(const char* path, const HotItem* root, const char* heading);

// Both readers append what they read to the folder; `line` counts line feeds from 1. The file
// is open in binary mode: CR LF reads as one line feed, and a Ctrl-Z is no end of file.
int HotFile_ReadPage(FILE* f, HotItem* folder, int depth, int* line);
int HotFile_ReadNetscape(FILE* f, HotItem* folder, int depth, int* line);

// The hotlist path with its last three characters replaced by "bak"; empty when there is none
// that differs from the path itself.
std::string HotFile_BackupPath(const std::string& path);
// [Hotlist Window] autoload_old_style: its first three characters are "yes" in any case.
bool HotFile_AutoloadWanted(const char* value);

struct HotFileSettings {
    std::string hotlist_path;  // [Hotlist Window] hotlist_file
    bool autoload;             // [Hotlist Window] autoload_old_style
    std::string old_page;      // the Windows directory and [Main] Hotlist_File
};
HotFileSettings HotFile_ReadSettings();  // from navora.ini, never written

struct HotFileLoad {
    bool opened = false;    // a file was read
    std::string read_path;  // the file read: the hotlist path or the browser's page
    int result = HOTFILE_OK;
    int line = 1;
    bool hotlist_unread = false;  // the hotlist path itself did not read to its end
};
// Reads the hotlist file (or the browser's page when it does not open) into the root and,
// when it read to its end, copies it to the backup.
HotFileLoad HotFile_LoadInto(HotItem* root, const HotFileSettings& settings);

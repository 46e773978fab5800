// The system calls that tests stand in for, in one record: each entry is the real function
// until a test puts its own in (and puts the real one back when it is done).
#pragma once
#include <windows.h>
#include <commdlg.h>

#include <cstdio>
#include <ctime>

struct SysCalls {
    int(WINAPI* MessageBoxA)(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
    BOOL(WINAPI* WinHelpA)(HWND owner, LPCSTR file, UINT command, ULONG_PTR data);
    BOOL(WINAPI* GetOpenFileNameA)(LPOPENFILENAMEA record);
    BOOL(WINAPI* GetSaveFileNameA)(LPOPENFILENAMEA record);
    BOOL(WINAPI* PrintDlgA)(LPPRINTDLGA record);
    int(WINAPI* EndPage)(HDC printer);
    BOOL(WINAPI* WaitMessage)();
    BOOL(WINAPI* TrackPopupMenu)
    (HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
    int(WINAPI* GetDeviceCaps)(HDC dc, int index);
    time_t (*time)(time_t* out);
    size_t (*fwrite)(const void* data, size_t size, size_t count, FILE* stream);
};

// The record every caller goes through.
extern SysCalls Sys;
// The real functions, entry by entry: what Sys holds at start and what a test restores.
SysCalls Sys_Defaults();

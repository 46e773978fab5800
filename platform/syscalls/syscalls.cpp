// The system-call record with the real functions in every entry.
#include "platform/syscalls/syscalls.h"

// Builds a fresh record by value on each call, so changes made to Sys do not reach the next one.
SysCalls Sys_Defaults() {
    // Starts uninitialised, so each entry of SysCalls needs its line below.
    SysCalls s;
    s.MessageBoxA = ::MessageBoxA;
    s.WinHelpA = ::WinHelpA;
    s.GetOpenFileNameA = ::GetOpenFileNameA;
    s.GetSaveFileNameA = ::GetSaveFileNameA;
    s.PrintDlgA = ::PrintDlgA;
    s.EndPage = ::EndPage;
    s.WaitMessage = ::WaitMessage;
    s.TrackPopupMenu = ::TrackPopupMenu;
    s.GetDeviceCaps = ::GetDeviceCaps;
    s.time = ::time;
    s.fwrite = ::fwrite;
    return s;
}

SysCalls Sys = Sys_Defaults();

// The manager's start directory, file names relative to it, and replacing files through ".new".
#include "agents/manager/managerfiles.h"

#include <cstring>

namespace {
// GetCurrentDirectoryA answers 0 on failure and the size it needs when the buffer is too short, so
// both cases give an empty text. A root such as "C:\" already ends in a backslash and gets no
// second one.
CString CurrentDirectory() {
    char dir[MAX_PATH] = "";
    DWORD n = GetCurrentDirectoryA(MAX_PATH, dir);
    CString text(n > 0 && n < MAX_PATH ? dir : "");
    if (!text.IsEmpty() && text.Right(1) != "\\") text += '\\';
    return text;
}

// A static inside the function is made at the first call, so other static objects may ask for the
// directory in any order. The reference lets SetManagerStartDirectory replace the value.
CString& StartDirectory() {
    static CString dir = CurrentDirectory();
    return dir;
}

// Taken at static initialisation, before WinMain.
[[maybe_unused]] const CString& g_startAtLoad = StartDirectory();
}  // namespace

CString ManagerStartDirectory() { return StartDirectory(); }

void SetManagerStartDirectory(LPCSTR lpszDirectory) {
    CString dir(lpszDirectory);
    if (dir.IsEmpty()) dir = CurrentDirectory();
    if (dir.Right(1) != "\\") dir += '\\';
    StartDirectory() = dir;
}

CString ProgramDirectory() {
    char path[MAX_PATH] = "";
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // A path that fills the buffer has been cut short, so it counts as a failure and gives an
    // empty text.
    if (n == 0 || n >= MAX_PATH) return CString();
    char* slash = strrchr(path, '\\');
    // Ending the text behind the last backslash turns "C:\Zel\mgr.exe" into "C:\Zel\".
    if (slash) slash[1] = 0;
    return CString(path);
}

// "C:log.txt" counts because of its colon, though it has no backslash; "log.txt" does not.
BOOL HasDirectory(LPCSTR lpszName) { return CString(lpszName).FindOneOf(":\\/") >= 0; }

CString ResolveManagerFile(LPCSTR lpszName) {
    CString name(lpszName);
    if (name.IsEmpty() || HasDirectory(name)) return name;
    return StartDirectory() + name;
}

CString NewFileName(LPCSTR lpszPath) { return CString(lpszPath) + ".new"; }

BOOL CommitNewFile(LPCSTR lpszPath) {
    CString temp = NewFileName(lpszPath);
    if (MoveFileExA(temp, lpszPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return TRUE;
    DeleteFileA(temp);
    return FALSE;
}

BOOL ReplaceFileContents(LPCSTR lpszPath, const void* lpData, DWORD dwSize) {
    CString temp = NewFileName(lpszPath);
    HANDLE h =
        CreateFileA(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return FALSE;
    DWORD done = 0;
    BOOL ok = WriteFile(h, lpData, dwSize, &done, nullptr) && done == dwSize;
    // FlushFileBuffers and CloseHandle stand left of the &&, so they run even after a failed
    // write. The file was opened without sharing and could not be deleted below while the handle
    // was open.
    ok = FlushFileBuffers(h) && ok;
    ok = CloseHandle(h) && ok;
    if (!ok) {
        DeleteFileA(temp);
        return FALSE;
    }
    return CommitNewFile(lpszPath);
}

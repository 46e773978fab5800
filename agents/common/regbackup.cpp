// Restoring the agent registry tree from a REGEDIT backup: finding the file and regedit, and
// importing it in place of the tree.
#include "agents/common/regbackup.h"

#include <cstdio>
#include <cstring>

#include "agents/common/waitcapture.h"

namespace {
const DWORD kRegeditTimeoutMs = 60000;

bool IsFile(const CString& path) {
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

CString ProgramDirectory() {
    char path[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    char* slash = strrchr(path, '\\');
    if (slash) slash[1] = 0;
    return CString(path);
}

CString WindowsDirectory() {
    char dir[MAX_PATH] = "";
    UINT n = GetWindowsDirectoryA(dir, MAX_PATH);
    CString text(n > 0 && n < MAX_PATH ? dir : "");
    if (!text.IsEmpty() && text.Right(1) != "\\") text += '\\';
    return text;
}

bool StartsWithRegedit(const CString& path) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    char head[10] = "";
    size_t n = fread(head, 1, 9, f);
    fclose(f);
    if (n < 7 || std::strncmp(head, "REGEDIT", 7) != 0) return false;
    // The export's bracketed form starts "REGEDIT4".
    size_t end = (n >= 8 && head[7] == '4') ? 8 : 7;
    return n == end || head[end] == '\n' || head[end] == '\r';
}
}  // namespace

CString ResolveBackupFile(LPCSTR lpszFile) {
    CString name(lpszFile ? lpszFile : "");
    CString dir = ProgramDirectory();
    if (!name.IsEmpty() && name.FindOneOf(":\\/") < 0) name = dir + name;
    if (name.IsEmpty() || !IsFile(name)) name = dir + "1sttime.reg";
    return IsFile(name) ? name : CString();
}

BOOL RestoreRegistry(LPCSTR lpszFile, LPCSTR lpszRootPath) {
    CString file = ResolveBackupFile(lpszFile);
    if (file.IsEmpty() || !StartsWithRegedit(file) || !lpszRootPath || !*lpszRootPath) return FALSE;
    CWaitCapture wait;
    LONG deleted = RegDeleteTreeA(HKEY_CLASSES_ROOT, lpszRootPath);
    if (deleted == ERROR_SUCCESS) deleted = RegDeleteKeyA(HKEY_CLASSES_ROOT, lpszRootPath);
    if (deleted != ERROR_SUCCESS && deleted != ERROR_FILE_NOT_FOUND) return FALSE;

    // regedit of the Windows directory: a program of that name in the current or the program's
    // directory is never the one that runs.
    CString regedit = WindowsDirectory() + "regedit.exe";
    CString command = "\"" + regedit + "\" /s \"" + file + "\"";
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION pi = {};
    BOOL started = CreateProcessA(regedit, command.GetBuffer(command.GetLength()), nullptr, nullptr,
                                  FALSE, 0, nullptr, nullptr, &si, &pi);
    command.ReleaseBuffer();
    if (!started) return FALSE;
    DWORD waited = WaitForSingleObject(pi.hProcess, kRegeditTimeoutMs);
    DWORD code = 1;
    if (waited == WAIT_OBJECT_0) GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    MessageBeep(0);
    if (code != 0) return FALSE;
    // regedit does not report a file it could not read; the tree must be back.
    HKEY h;
    if (RegOpenKeyA(HKEY_CLASSES_ROOT, lpszRootPath, &h) != ERROR_SUCCESS) return FALSE;
    RegCloseKey(h);
    return TRUE;
}

// Scratch files and registry roots of the manager's tests.
#include "testfiles.h"

#include <fstream>
#include <sstream>

namespace {
// The path must end with a backslash, since names are appended directly: "C:\\T\\" is searched as
// "C:\\T\\*". A missing directory is passed over silently.
void RemoveDirectoryTree(const CString& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(dir + "*", &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            CString name(fd.cFileName);
            // Without this the recursion would enter the directory itself and its parent. The
            // continue still runs FindNextFileA in the loop condition.
            if (name == "." || name == "..") continue;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryTree(dir + name + "\\");
            else {
                // DeleteFileA refuses a read-only file, so the attribute is cleared first.
                SetFileAttributesA(dir + name, FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(dir + name);
            }
        } while (FindNextFileA(h, &fd));
        // An open search handle can keep the directory in use, so it is closed before the removal.
        FindClose(h);
    }
    RemoveDirectoryA(dir);
}
}  // namespace

TempDir::TempDir() {
    static int serial = 0;
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    m_path.Format("%smgrtest%lu_%d\\", temp, GetCurrentProcessId(), ++serial);
    // Process ids are reused, so an earlier run may have left a directory of this name.
    RemoveDirectoryTree(m_path);
    CreateDirectoryA(m_path, nullptr);
}

TempDir::~TempDir() { RemoveDirectoryTree(m_path); }

std::string ReadBytes(const CString& path) {
    std::ifstream f((LPCSTR)path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void WriteBytes(const CString& path, const std::string& bytes) {
    std::ofstream((LPCSTR)path, std::ios::binary) << bytes;
}

bool FileExists(const CString& path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

CString TestRoot(LPCSTR lpszName) {
    CString root;
    root.Format("Software\\TarvikSoftwareTest\\%s%lu", lpszName, GetCurrentProcessId());
    return root;
}

void DeleteTree(const CString& path) {
    RegDeleteTreeA(HKEY_CLASSES_ROOT, path);
    RegDeleteKeyA(HKEY_CLASSES_ROOT, path);
}

void SetDefault(const CString& path, const char* value) {
    HKEY h;
    if (RegCreateKeyA(HKEY_CLASSES_ROOT, path, &h) != ERROR_SUCCESS) return;
    // A null value creates the key, with any missing parents, but sets no default value.
    if (value) RegSetValueA(h, nullptr, REG_SZ, value, (DWORD)strlen(value));
    RegCloseKey(h);
}

// Writing the registry backups through ".new", and a restore that puts the tree back on failure.
#include "agents/manager/backups.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "agents/common/regbackup.h"
#include "agents/common/registrykey.h"
#include "agents/manager/managerfiles.h"

// Exports a registry tree to backup files and restores it from one. Each export goes to a
// temporary name and replaces the real file only once complete, so a failed export leaves the
// earlier backup in place. A restore first exports the current tree as a safety copy, then imports
// the file and checks that its keys exist; if either step fails, it imports the safety copy.
const char kFirstBackup[] = "1sttime.reg";
const char kLastBackup[] = "lasttime.reg";
const char kSafetyBackup[] = "safety.reg";

namespace {
bool IsFile(const CString& path) {
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool KeyExists(const CString& path) {
    HKEY h;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

const char kClassesRoot[] = "HKEY_CLASSES_ROOT\\";

// What RestoreRegistry takes for a backup: a first line "REGEDIT" or "REGEDIT4".
bool IsRegeditFile(const CString& path) {
    FILE* f = fopen(path, "rb");
    if (!f) return false;
    char head[10] = "";
    // Nine bytes hold "REGEDIT4" and the line end after it. "REGEDIT5" is refused, because the
    // character after the seventh letter is neither '4' nor a line end.
    size_t n = fread(head, 1, 9, f);
    fclose(f);
    if (n < 7 || std::strncmp(head, "REGEDIT", 7) != 0) return false;
    size_t end = (n >= 8 && head[7] == '4') ? 8 : 7;
    return n == end || head[end] == '\n' || head[end] == '\r';
}
}  // namespace

CString BackupFilePath(LPCSTR lpszName) {
    CString name(lpszName);
    if (HasDirectory(name)) return name;
    return ProgramDirectory() + name;
}

BOOL ExportBackup(LPCSTR lpszRootPath, LPCSTR lpszFile) {
    CRegistryKey key(lpszRootPath);
    if (key.Open("") != ERROR_SUCCESS) return FALSE;
    CString temp = NewFileName(lpszFile);
    if (!key.ExportRegistry(temp)) {
        DeleteFileA(temp);
        return FALSE;
    }
    key.Close();
    return CommitNewFile(lpszFile);
}

BOOL WriteFirstBackup(LPCSTR lpszRootPath) {
    CString file = BackupFilePath(kFirstBackup);
    // An existing first backup counts as success and is not overwritten.
    return IsFile(file) || ExportBackup(lpszRootPath, file);
}

BOOL WriteLastBackup(LPCSTR lpszRootPath) {
    return ExportBackup(lpszRootPath, BackupFilePath(kLastBackup));
}

// Key lines of both forms: "HKEY_CLASSES_ROOT\key = value" (the key ends at the first blank, as
// regedit reads it) and "[HKEY_CLASSES_ROOT\key]".
BOOL BackupKeysPresent(LPCSTR lpszFile, LPCSTR lpszRootPath) {
    FILE* f = fopen(lpszFile, "rb");
    if (!f) return FALSE;
    CString root(lpszRootPath);
    const size_t prefix = std::strlen(kClassesRoot);
    bool ok = true;
    std::string line;
    for (int c = 0; ok && c != EOF;) {
        line.clear();
        while ((c = fgetc(f)) != EOF && c != '\n') line += (char)c;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string key;
        if (line.compare(0, prefix, kClassesRoot) == 0) {
            // Without a blank, find_first_of gives npos, and the length is then still larger than
            // the line, so the key is all that follows the prefix.
            key = line.substr(prefix, line.find_first_of(" \t", prefix) - prefix);
        } else if (line.size() > prefix + 2 && line[0] == '[' && line.back() == ']' &&
                   line.compare(1, prefix, kClassesRoot) == 0) {
            key = line.substr(prefix + 1, line.size() - prefix - 2);
        } else {
            continue;
        }
        CString name(key);
        // Keys outside the root are not checked. For a root "A\B", "A\B\C" counts as below it, but
        // "A\BC" does not, as the backslash is required.
        bool below = name.CompareNoCase(root) == 0 ||
                     (name.GetLength() > root.GetLength() && name[root.GetLength()] == '\\' &&
                      name.Left(root.GetLength()).CompareNoCase(root) == 0);
        if (below && !KeyExists(name)) ok = false;
    }
    fclose(f);
    return ok ? TRUE : FALSE;
}

BOOL RestoreBackup(LPCSTR lpszFile, LPCSTR lpszRootPath) {
    CString file = ResolveBackupFile(lpszFile);
    if (file.IsEmpty() || !IsRegeditFile(file) || !lpszRootPath || !*lpszRootPath) return FALSE;
    CString safety = BackupFilePath(kSafetyBackup);
    bool hadTree = KeyExists(lpszRootPath);
    // A tree that cannot be exported is left untouched, since there would be no way back.
    if (hadTree && !ExportBackup(lpszRootPath, safety)) return FALSE;
    if (RestoreRegistry(file, lpszRootPath) && BackupKeysPresent(file, lpszRootPath)) {
        if (hadTree) DeleteFileA(safety);
        return TRUE;
    }
    // The safety export is kept when even it cannot be put back.
    if (hadTree && RestoreRegistry(safety, lpszRootPath) && BackupKeysPresent(safety, lpszRootPath))
        DeleteFileA(safety);
    // FALSE even when the old tree was put back, because the requested backup was not restored.
    return FALSE;
}

// Scratch directories, whole-file reads and writes, and a registry root of the test's own.
#pragma once
#include <windows.h>
#include <string>

#include "platform/mfc/cstring.h"

// A fresh directory under the temporary directory, removed with its files at the end.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The directory with a closing backslash.
    const CString& Path() const { return m_path; }
    CString operator/(LPCSTR name) const { return m_path + name; }

  private:
    CString m_path;
};

std::string ReadBytes(const CString& path);
void WriteBytes(const CString& path, const std::string& bytes);
bool FileExists(const CString& path);

// A registry root below HKEY_CLASSES_ROOT that only this process uses; deleted by DeleteTree.
CString TestRoot(LPCSTR lpszName);
void DeleteTree(const CString& path);
void SetDefault(const CString& path, const char* value);

// The agent registry key: opening, creating, reading and writing keys and their subkey values.
#include "agents/common/registrykey.h"

#include <cstdlib>
#include <vector>

#include "agents/common/agentmessages.h"
#include "agents/common/agentstrings.h"
#include "agents/common/formattime.h"
#include "platform/mfc/cfile.h"

namespace {
CString Join(const CString& base, LPCSTR sub) {
    CString path(base);
    if (!path.IsEmpty() && sub && *sub) path += '\\';
    path += sub;
    return path;
}

// The whole default value of hKey\sub; FALSE when it cannot be read.
bool ReadDefault(HKEY hKey, LPCSTR sub, CString& out) {
    LONG size = 0;
    if (RegQueryValueA(hKey, sub, nullptr, &size) != ERROR_SUCCESS) return false;
    std::vector<char> buf(size + 1);
    LONG got = size + 1;
    if (RegQueryValueA(hKey, sub, buf.data(), &got) != ERROR_SUCCESS) return false;
    buf[size] = 0;
    out = buf.data();
    return true;
}

CString SubKeyName(HKEY hKey, DWORD index, LONG& result) {
    char name[256];
    result = RegEnumKeyA(hKey, index, name, sizeof name);
    return result == ERROR_SUCCESS ? CString(name) : CString();
}
}  // namespace

HKEY CRegistryKey::Root() { return HKEY_CLASSES_ROOT; }

UINT CRegistryKey::RegistryChangedMessage() { return AgentMessage(AgentMsgRegistryChanged); }

CRegistryKey::CRegistryKey() { Reset(); }

CRegistryKey::CRegistryKey(LPCSTR lpszBasePath) : m_strBasePath(lpszBasePath) { Reset(); }

CRegistryKey::CRegistryKey(UINT nIDBasePath)
    : m_strBasePath(LoadAgentString(nIDBasePath, kAgentRootKey)) {
    Reset();
}

CRegistryKey::~CRegistryKey() { Close(); }

void CRegistryKey::Reset() {
    RegistryChangedMessage();
    m_hKey = nullptr;
    m_lResult = 0;
    m_strValue.Empty();
    m_strOpenPath.Empty();
    ResetEnum();
}

LONG CRegistryKey::OpenPath(const CString& path, bool create) {
    if (m_hKey) Close();  // one handle at a time
    HKEY h = nullptr;
    m_lResult = create ? RegCreateKeyA(Root(), path, &h) : RegOpenKeyA(Root(), path, &h);
    if (m_lResult == ERROR_SUCCESS) {
        m_hKey = h;
        m_strOpenPath = path;
    }
    return m_lResult;
}

LONG CRegistryKey::Open(LPCSTR lpszSubKey) {
    if (OpenPath(Join(m_strBasePath, lpszSubKey), false) == ERROR_SUCCESS) {
        if (m_strBasePath.IsEmpty()) m_strBasePath = lpszSubKey;
        m_strCurrent = lpszSubKey;
    }
    return m_lResult;
}

LONG CRegistryKey::Create(LPCSTR lpszSubKey) {
    CString path(m_strBasePath);
    if (!path.IsEmpty() && path.Right(1) != "\\") path += '\\';
    path += lpszSubKey;
    if (OpenPath(path, true) == ERROR_SUCCESS) {
        if (m_strBasePath.IsEmpty()) m_strBasePath = lpszSubKey;
        m_strCurrent = lpszSubKey;
    }
    return m_lResult;
}

LONG CRegistryKey::Close() {
    LONG result = ERROR_SUCCESS;
    if (m_hKey) result = RegCloseKey(m_hKey);
    Reset();
    return result;
}

CString CRegistryKey::QueryValue(LPCSTR lpszSubKey) {
    m_strValue.Empty();
    if (!m_hKey) {
        m_lResult = ERROR_INVALID_HANDLE;
        return m_strValue;
    }
    if (ReadDefault(m_hKey, lpszSubKey, m_strValue)) {
        m_lResult = ERROR_SUCCESS;
        m_strCurrent = lpszSubKey;
    } else {
        m_lResult = ERROR_FILE_NOT_FOUND;
        m_strValue.Empty();
    }
    return m_strValue;
}

CString CRegistryKey::QueryPathValue(LPCSTR lpszSubKey) {
    CString value = QueryValue(lpszSubKey);
    if (value.IsEmpty()) return value;
    if (value.Right(1) != "\\") value += '\\';
    char drive[_MAX_DRIVE], dir[_MAX_DIR];
    _splitpath(value, drive, dir, nullptr, nullptr);
    return CString(drive) + dir;
}

CString CRegistryKey::ComposePath(LPCSTR lpszDirectory, LPCSTR lpszFile) {
    CString file(lpszFile);
    if (file.FindOneOf(":\\/") >= 0) return file;
    CString path(lpszDirectory);
    if (!path.IsEmpty() && path.Right(1) != "\\") path += '\\';
    return path + file;
}

LONG CRegistryKey::SetValue(LPCSTR lpszSubKey, LPCSTR lpszValue) {
    if (!m_hKey) return m_lResult = ERROR_INVALID_HANDLE;
    CString value(lpszValue);
    m_lResult = RegSetValueA(m_hKey, lpszSubKey, REG_SZ, value, value.GetLength());
    return m_lResult;
}

LONG CRegistryKey::DeleteSubKey(LPCSTR lpszSubKey) {
    if (!m_hKey) return m_lResult = ERROR_INVALID_HANDLE;
    // RegDeleteKey leaves a key that has subkeys; records always have some.
    m_lResult = RegDeleteTreeA(m_hKey, lpszSubKey);
    if (m_lResult == ERROR_SUCCESS) m_lResult = RegDeleteKeyA(m_hKey, lpszSubKey);
    return m_lResult;
}

void CRegistryKey::ResetEnum() {
    m_dwNextIndex = 0;
    m_nEnumCount = 0;
}

CString CRegistryKey::EnumSubKey(DWORD dwIndex) {
    if (!m_hKey) {
        m_lResult = ERROR_INVALID_HANDLE;
        return CString();
    }
    CString name = SubKeyName(m_hKey, dwIndex, m_lResult);
    if (m_lResult == ERROR_SUCCESS) {
        ++m_nEnumCount;
        m_dwNextIndex = dwIndex + 1;
        m_strCurrent = name;
    }
    return name;
}

CString CRegistryKey::EnumNextSubKey() { return EnumSubKey(m_dwNextIndex); }

BOOL CRegistryKey::ReadMap(LPCSTR lpszSubKey, CMapStringToString& map) {
    HKEY h = m_hKey;
    bool opened = false;
    if (lpszSubKey && *lpszSubKey) {
        if (RegOpenKeyA(Root(), Join(m_strBasePath, lpszSubKey), &h) != ERROR_SUCCESS) return FALSE;
        opened = true;
    } else if (!h) {
        return FALSE;
    }
    LONG result;
    for (DWORD i = 0;; ++i) {
        CString name = SubKeyName(h, i, result);
        if (name.IsEmpty()) break;
        CString value;
        ReadDefault(h, name, value);
        name.MakeLower();
        map.SetAt(name, value);
    }
    if (opened) RegCloseKey(h);
    return TRUE;
}

BOOL CRegistryKey::WriteMap(const CMapStringToString& map, LPCSTR lpszSubKey) {
    CString name, value;
    for (POSITION p = map.GetStartPosition(); p;) {
        map.GetNextAssoc(p, name, value);
        if (SetValue(Join(lpszSubKey, name), value) != ERROR_SUCCESS) return FALSE;
    }
    return TRUE;
}

// The REGEDIT text: "REGEDIT", a ";" line with the time, then one line per key below the open
// key, each key's subtree before its own line:
//   HKEY_CLASSES_ROOT\<open key>\<names down to the key> = <default value>\n
// regedit reads such a key only up to its first blank or tab and the value to the end of the
// line. A tree with a key name of that kind or a value with a line break is therefore written
// in regedit's bracketed form instead ("REGEDIT4", "[HKEY_CLASSES_ROOT\...]", "@=" with the
// value quoted, or as ANSI bytes when it holds a line break), in the same order, so that
// nothing is left out of the backup.
namespace {
struct Exporter {
    CFile* file = nullptr;  // null while only checking whether the old text can hold the tree
    bool bracketed = false;
    bool fits = true;
    bool complete = true;  // no form holds a key name with a line break: such a key is left out

    static CString Quoted(const CString& value) {
        if (value.FindOneOf("\r\n") >= 0) {
            CString bytes = "hex(1):";
            char hex[4];
            for (int i = 0; i < value.GetLength(); ++i) {
                wsprintfA(hex, "%02x,", (unsigned char)value[i]);
                bytes += hex;
            }
            return bytes + "00";
        }
        CString text = "\"";
        for (int i = 0; i < value.GetLength(); ++i) {
            if (value[i] == '\\' || value[i] == '"') text += '\\';
            text += value[i];
        }
        return text + "\"";
    }

    void Key(const CString& path, const CString& value) {
        if (!file) {
            if (value.FindOneOf("\r\n") >= 0) fits = false;
            return;
        }
        CString text = bracketed ? "\n[HKEY_CLASSES_ROOT\\" + path + "]\n@=" + Quoted(value) + "\n"
                                 : "HKEY_CLASSES_ROOT\\" + path + " = " + value + "\n";
        file->Write((LPCSTR)text, text.GetLength());
    }

    // FALSE when a subkey cannot be opened.
    bool Tree(HKEY hKey, const CString& path) {
        LONG result;
        for (DWORD i = 0;; ++i) {
            CString name = SubKeyName(hKey, i, result);
            if (name.IsEmpty()) break;
            if (name.FindOneOf("\r\n") >= 0) {
                complete = false;
                continue;
            }
            if (name.FindOneOf(" \t") >= 0) fits = false;
            HKEY child;
            if (RegOpenKeyA(hKey, name, &child) != ERROR_SUCCESS) return false;
            CString childPath = path + "\\" + name;
            bool ok = Tree(child, childPath);
            CString value;
            ReadDefault(child, nullptr, value);
            RegCloseKey(child);
            if (!ok) return false;
            Key(childPath, value);
        }
        return true;
    }
};
}  // namespace

BOOL CRegistryKey::ExportRegistry(LPCSTR lpszFile) {
    if (!m_hKey) return FALSE;
    CFile file;
    if (!file.Open(lpszFile, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    try {
        Exporter exporter;
        if (!exporter.Tree(m_hKey, m_strOpenPath)) {
            file.Close();
            return FALSE;
        }
        exporter.file = &file;
        exporter.bracketed = !exporter.fits;
        CString head = (exporter.bracketed ? "REGEDIT4\n;" : "REGEDIT\n;") +
                       FormatTime(LoadAgentString(IDS_BACKUP_TIME_FORMAT, kBackupTimeFormat),
                                  CTime::GetCurrentTime()) +
                       "\n";
        file.Write((LPCSTR)head, head.GetLength());
        bool ok = exporter.Tree(m_hKey, m_strOpenPath);
        file.Close();
        return ok && exporter.complete;
    } catch (const CFileException&) {
        file.Abort();
        return FALSE;
    }
}

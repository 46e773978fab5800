// One open key of the agent registry tree below HKEY_CLASSES_ROOT. The registry holds each
// record's values as subkeys whose default value is the text.
#pragma once
#include "platform/mfc/cmapstringtostring.h"
#include "platform/mfc/cobject.h"
#include "platform/mfc/cstring.h"

class CRegistryKey : public CObject {
  public:
    CRegistryKey();
    explicit CRegistryKey(LPCSTR lpszBasePath);
    explicit CRegistryKey(UINT nIDBasePath);
    ~CRegistryKey() override;
    CRegistryKey(const CRegistryKey&) = delete;
    CRegistryKey& operator=(const CRegistryKey&) = delete;

    void Reset();
    // base\subkey; an empty base path becomes the subkey.
    LONG Open(LPCSTR lpszSubKey);
    LONG Create(LPCSTR lpszSubKey);
    LONG Close();

    // The default value of the subkey of the open key (the whole text); empty on failure.
    CString QueryValue(LPCSTR lpszSubKey);
    // The same as a directory: with a closing backslash.
    CString QueryPathValue(LPCSTR lpszSubKey);
    // The file as it is when it names a drive or directory, else in the directory.
    static CString ComposePath(LPCSTR lpszDirectory, LPCSTR lpszFile);
    LONG SetValue(LPCSTR lpszSubKey, LPCSTR lpszValue);
    // Deletes the subkey with everything below it.
    LONG DeleteSubKey(LPCSTR lpszSubKey);

    void ResetEnum();
    // The name of the subkey at the index; empty at the end.
    CString EnumSubKey(DWORD dwIndex);
    CString EnumNextSubKey();

    // map[lower-cased name] = default value, for every subkey of base\subkey (of the open key
    // when no subkey is given).
    BOOL ReadMap(LPCSTR lpszSubKey, CMapStringToString& map);
    // subkey\name = value for every entry.
    BOOL WriteMap(const CMapStringToString& map, LPCSTR lpszSubKey);
    // Writes the tree below the open key as a REGEDIT file (see the .cpp).
    BOOL ExportRegistry(LPCSTR lpszFile);

    HKEY GetHandle() const { return m_hKey; }
    LONG GetLastResult() const { return m_lResult; }
    const CString& GetBasePath() const { return m_strBasePath; }
    const CString& GetOpenPath() const { return m_strOpenPath; }
    const CString& GetCurrentName() const { return m_strCurrent; }
    int GetEnumCount() const { return m_nEnumCount; }

    static HKEY Root();
    static UINT RegistryChangedMessage();

  private:
    LONG OpenPath(const CString& path, bool create);

    CString m_strBasePath;
    HKEY m_hKey = nullptr;
    LONG m_lResult = 0;
    CString m_strCurrent;
    DWORD m_dwNextIndex = 0;
    int m_nEnumCount = 0;
    CString m_strValue;
    CString m_strOpenPath;  // the full path of the open key
};

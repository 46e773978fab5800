// One component record of the agent registry tree: name, path, component (with its list of
// names), CLSID and named properties, below <root>\<key name>. Records are short-lived: made,
// loaded, changed, saved (which tells every program) and destroyed within one operation.
#pragma once
#include "platform/mfc/cmapstringtoptr.h"
#include "platform/mfc/cmapstringtostring.h"
#include "platform/mfc/cstringlist.h"

class CRegComponent : public CObject {
  public:
    CRegComponent(LPCSTR lpszKeyName, UINT nIDRoot, BOOL bNotify = TRUE);
    CRegComponent(LPCSTR lpszKeyName, LPCSTR lpszRoot, BOOL bNotify = TRUE);

    void SetKeyName(LPCSTR lpszKeyName) { m_strKeyName = lpszKeyName; }
    const CString& GetKeyName() const { return m_strKeyName; }
    CString GetKeyPath() const;

    // FALSE when the key is missing or the record is not complete (name, path, and component or
    // CLSID).
    BOOL Load();
    // Writes the four values and the properties, then tells every program; FALSE when any write
    // failed.
    BOOL Save();
    BOOL IsLoaded() const { return m_bLoaded; }
    BOOL IsComplete() const;

    BOOL GetStringProperty(LPCSTR lpszName, CString& rValue) const;
    BOOL GetIntProperty(LPCSTR lpszName, int& rValue) const;
    BOOL GetLongProperty(LPCSTR lpszName, long& rValue) const;
    void SetStringProperty(LPCSTR lpszName, LPCSTR lpszValue);
    void SetIntValue(LPCSTR lpszName, int nValue);
    void SetLongValue(LPCSTR lpszName, long lValue);
    // Load when not loaded, set, Save.
    BOOL SetProperty(LPCSTR lpszName, LPCSTR lpszValue);
    BOOL SetIntProperty(LPCSTR lpszName, int nValue);
    BOOL SetLongProperty(LPCSTR lpszName, long lValue);
    int GetPropertyCount() const { return m_properties.GetCount(); }
    // Every property, names in lower case, in the record's enumeration order.
    const CMapStringToString& GetProperties() const { return m_properties; }

    CString GetProgramPath() const;
    const CString& GetName() const { return m_strName; }
    const CString& GetPath() const { return m_strPath; }
    const CString& GetComponent() const { return m_strComponent; }
    const CString& GetCLSID() const { return m_strCLSID; }
    const CStringList& GetComponentList() const { return m_components; }
    void SetName(LPCSTR s) { m_strName = s; }
    void SetPath(LPCSTR s) { m_strPath = s; }
    void SetComponent(LPCSTR s) { m_strComponent = s; }
    void SetCLSID(LPCSTR s) { m_strCLSID = s; }

    // KESTOR_REGISTRY_CHANGED to every top-level window: wParam 0 and the key's bit when the key
    // is in the flag table, else wParam 1 and 0.
    void NotifyRegistryChanged(LPCSTR lpszKeyName);
    // The key's change-flag bit, or 0 for a key outside the table.
    DWORD GetChangeFlag(LPCSTR lpszKeyName);

  private:
    CString m_strRoot;
    CString m_strKeyName;
    CString m_strName;
    CString m_strComponent;
    CStringList m_components;
    CString m_strPath;
    CString m_strCLSID;
    CMapStringToString m_properties;  // keys lower-case
    BOOL m_bLoaded = FALSE;
    CMapStringToPtr m_flags;
    BOOL m_bNotify;
};

// The component record: loading and saving its fields and named properties below its key.
#include "agents/common/regcomponent.h"

#include <cstdlib>

#include "agents/common/agentmessages.h"
#include "agents/common/agentstrings.h"
#include "agents/common/registrykey.h"

// Holds one component record in memory and moves it to and from the registry, where each field and
// property is the default text of a subkey below root\key name. Load fills the fields and the
// property map, the plain setters change memory only, and Save writes the record back and
// broadcasts the change. SetProperty and its number forms do the whole round in one call.
CRegComponent::CRegComponent(LPCSTR lpszKeyName, UINT nIDRoot, BOOL bNotify)
    : m_strRoot(LoadAgentString(nIDRoot, kAgentRootKey)),
      m_strKeyName(lpszKeyName),
      m_bNotify(bNotify) {}

CRegComponent::CRegComponent(LPCSTR lpszKeyName, LPCSTR lpszRoot, BOOL bNotify)
    : m_strRoot(lpszRoot), m_strKeyName(lpszKeyName), m_bNotify(bNotify) {}

CString CRegComponent::GetKeyPath() const {
    CString path(m_strRoot);
    if (!path.IsEmpty()) path += '\\';
    return path + m_strKeyName;
}

BOOL CRegComponent::IsComplete() const {
    return !m_strName.IsEmpty() && !m_strPath.IsEmpty() &&
           (!m_strComponent.IsEmpty() || !m_strCLSID.IsEmpty());
}

// A missing key returns before any field is touched, but an incomplete record returns FALSE with
// the fields already overwritten and m_bLoaded as it was. Stored properties are merged into the
// map, which is not cleared first.
BOOL CRegComponent::Load() {
    CRegistryKey key;
    CString path = GetKeyPath();
    // The key object has no base path yet, so Open makes this full path its base; ReadMap below
    // resolves "properties" against it.
    if (key.Open(path) != ERROR_SUCCESS) return FALSE;
    m_strName = key.QueryValue("name");
    m_strPath = key.QueryPathValue("path");
    m_strComponent = key.QueryValue("component");
    m_components.RemoveAll();
    CRegistryKey list;
    if (list.Open(path + "\\component") == ERROR_SUCCESS) {
        for (CString name = list.EnumNextSubKey(); !name.IsEmpty(); name = list.EnumNextSubKey())
            m_components.AddTail(name);
        list.Close();
    }
    m_strCLSID = key.QueryValue("CLSID");
    key.ReadMap("properties", m_properties);
    if (!IsComplete()) return FALSE;
    m_bLoaded = TRUE;
    return TRUE;
}

BOOL CRegComponent::Save() {
    CRegistryKey key;
    BOOL ok = key.Create(GetKeyPath()) == ERROR_SUCCESS;
    if (ok) {
        ok = key.SetValue("name", m_strName) == ERROR_SUCCESS;
        // The write stands before "&& ok", so an earlier failure does not keep the later values
        // from being written.
        ok = (key.SetValue("path", m_strPath) == ERROR_SUCCESS) && ok;
        ok = (key.SetValue("component", m_strComponent) == ERROR_SUCCESS) && ok;
        ok = (key.SetValue("CLSID", m_strCLSID) == ERROR_SUCCESS) && ok;
        ok = key.WriteMap(m_properties, "properties") && ok;
    }
    // Runs after a failed write too, since some of the values may already have changed.
    NotifyRegistryChanged(m_strKeyName);
    return ok;
}

BOOL CRegComponent::GetStringProperty(LPCSTR lpszName, CString& rValue) const {
    CString name(lpszName);
    name.MakeLower();
    if (m_properties.Lookup(name, rValue)) return TRUE;
    rValue.Empty();
    return FALSE;
}

BOOL CRegComponent::GetLongProperty(LPCSTR lpszName, long& rValue) const {
    CString text;
    BOOL found = GetStringProperty(lpszName, text);
    // strtol takes the leading number: "12ab" gives 12 and "abc" gives 0, both with TRUE, so only
    // the return value tells a missing property from a zero.
    rValue = found ? std::strtol(text, nullptr, 10) : 0;
    return found;
}

BOOL CRegComponent::GetIntProperty(LPCSTR lpszName, int& rValue) const {
    long value;
    BOOL found = GetLongProperty(lpszName, value);
    rValue = (int)value;
    return found;
}

void CRegComponent::SetStringProperty(LPCSTR lpszName, LPCSTR lpszValue) {
    CString name(lpszName);
    name.MakeLower();
    m_properties.SetAt(name, lpszValue);
}

void CRegComponent::SetIntValue(LPCSTR lpszName, int nValue) { SetLongValue(lpszName, nValue); }

void CRegComponent::SetLongValue(LPCSTR lpszName, long lValue) {
    CString text;
    text.Format("%ld", lValue);
    SetStringProperty(lpszName, text);
}

BOOL CRegComponent::SetProperty(LPCSTR lpszName, LPCSTR lpszValue) {
    // Save writes every field, so without this a fresh record would replace the stored name, path,
    // component and CLSID with empty text.
    if (!m_bLoaded) Load();
    SetStringProperty(lpszName, lpszValue);
    return Save();
}

BOOL CRegComponent::SetIntProperty(LPCSTR lpszName, int nValue) {
    return SetLongProperty(lpszName, nValue);
}

BOOL CRegComponent::SetLongProperty(LPCSTR lpszName, long lValue) {
    CString text;
    text.Format("%ld", lValue);
    return SetProperty(lpszName, text);
}

CString CRegComponent::GetProgramPath() const {
    return CRegistryKey::ComposePath(m_strPath, m_strComponent);
}

DWORD CRegComponent::GetChangeFlag(LPCSTR lpszKeyName) {
    // Each record object fills its own map at the first lookup; the bit is stored as the pointer
    // value itself and must not be dereferenced.
    if (m_flags.IsEmpty()) {
        static const struct {
            const char* key;
            DWORD bit;
        } table[] = {{"ZelEng", 1},  {"Editor", 2},      {"AgentMgr", 4},
                     {"Agents", 8},  {"Audit", 16},      {"Content-Type", 32},
                     {"Access", 64}, {"Listener", 4096}, {"Launcher", 8192}};
        for (const auto& e : table) m_flags.SetAt(e.key, reinterpret_cast<void*>((UINT_PTR)e.bit));
    }
    void* bit = nullptr;
    return m_flags.Lookup(lpszKeyName, bit) ? (DWORD)(UINT_PTR)bit : 0;
}

void CRegComponent::NotifyRegistryChanged(LPCSTR lpszKeyName) {
    if (!lpszKeyName || !*lpszKeyName) return;
    DWORD bit = GetChangeFlag(lpszKeyName);
    WPARAM wParam = bit ? 0 : 1;
    if (m_bNotify)
        BroadcastAgentMessage(CRegistryKey::RegistryChangedMessage(), wParam, (LPARAM)bit);
}

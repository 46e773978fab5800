// A registered agent's record and description, read and written together.
#include "agents/manager/agententry.h"

#include <cstdlib>

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/manager/description.h"
#include "agents/manager/managerfiles.h"

// Carries one agent's fields between the registry record, the description store and the grid. Load
// and Register go through AgentsRoot and m_strKey, so the key must be set before Register; the
// setters change memory alone until Register is called.
DAdidoEntry::DAdidoEntry(LPCSTR lpszName, LPCSTR lpszKey, LPCSTR lpszScriptPath,
                         LPCSTR lpszResultPath, LPCSTR lpszDescription)
    : m_strDescription(lpszDescription),
      m_strName(lpszName),
      m_strResultPath(lpszResultPath),
      m_strScriptPath(lpszScriptPath),
      m_strKey(lpszKey) {}

CString DAdidoEntry::AgentsRoot() {
    return LoadAgentString(IDS_AGENT_ROOT, kAgentRootKey) + "\\Agents";
}

void DAdidoEntry::Load(LPCSTR lpszKey) {
    m_strKey = lpszKey;
    CRegComponent record(m_strKey, AgentsRoot());
    // Has to come before the description, which is looked up with the help of this record.
    record.Load();  // a record that is not there reads as empty fields
    m_strName = record.GetName();
    m_strScriptPath = record.GetProgramPath();
    record.GetStringProperty("resultPath", m_strResultPath);
    m_strDescription = LoadAgentDescription(ResolveManagerFile(kDescriptionFile), m_strKey, record);
}

BOOL DAdidoEntry::Register() {
    CRegComponent record(m_strKey, AgentsRoot());
    // Comes before Save because the description may be put into the record itself.
    StoreAgentDescription(ResolveManagerFile(kDescriptionFile), m_strKey, m_strDescription, record);
    char drive[_MAX_DRIVE], dir[_MAX_DIR], name[_MAX_FNAME], ext[_MAX_EXT];
    // "C:\agents\run.txt" is stored as path "C:\agents\" and component "run.txt".
    _splitpath(m_strScriptPath, drive, dir, name, ext);
    record.SetName(m_strName);
    record.SetPath(CString(drive) + dir);
    record.SetComponent(CString(name) + ext);
    record.SetStringProperty("resultPath", m_strResultPath);
    record.SetStringProperty("resultType", "");
    record.SetStringProperty("resultFile", "");
    return record.Save();
}

CString DAdidoEntry::GetGridLine() const {
    return m_strName + "\t" + m_strDescription + "\t" + m_strResultPath;
}

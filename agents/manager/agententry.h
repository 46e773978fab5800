// One registered agent: its record Agents\<key> in the agent registry tree and its description,
// kept in the description file (or in the record, for a key too long for the file).
#pragma once
#include "platform/mfc/cobject.h"
#include "platform/mfc/cstring.h"

class DAdidoEntry : public CObject {
  public:
    DAdidoEntry() = default;
    DAdidoEntry(LPCSTR lpszName, LPCSTR lpszKey, LPCSTR lpszScriptPath, LPCSTR lpszResultPath,
                LPCSTR lpszDescription);

    // Reads the agent's record and description. A record that does not load leaves its fields
    // empty.
    void Load(LPCSTR lpszKey);
    // Writes the description and the record (which tells every program); TRUE when the record
    // was saved.
    BOOL Register();

    const CString& GetKey() const { return m_strKey; }
    const CString& GetName() const { return m_strName; }
    void SetName(LPCSTR lpszName) { m_strName = lpszName; }
    const CString& GetResultPath() const { return m_strResultPath; }
    void SetResultPath(LPCSTR lpszPath) { m_strResultPath = lpszPath; }
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(LPCSTR lpszDescription) { m_strDescription = lpszDescription; }
    const CString& GetScriptPath() const { return m_strScriptPath; }
    short GetRow() const { return m_nRow; }
    void SetRow(short nRow) { m_nRow = nRow; }
    // Name, description and results directory, separated by TABs: one grid row.
    CString GetGridLine() const;

    // The registry path below which the agents' records are: the agent root + "\Agents".
    static CString AgentsRoot();

  private:
    CString m_strDescription;
    short m_nRow = 0;
    CString m_strName;
    CString m_strResultPath;
    CString m_strScriptPath;
    CString m_strKey;
};

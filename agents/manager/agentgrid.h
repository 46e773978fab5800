// The two grids of registered agents: the Agents page's table, edited in place (a changed row
// registers its agent again), and the agent chooser's read-only list.
#pragma once
#include "agents/manager/spreadctrl.h"
#include "platform/mfc/cmapstringtoob.h"

class DAdidoEntry;

// The registered agents (the subkeys of the Agents key) added to the map by name as new
// entries; FALSE, the missing component reported, when there is no Agents key.
BOOL LoadAgentEntries(CMapStringToOb& agents);
// Every entry of the map deleted, and the map emptied.
void DeleteAgentEntries(CMapStringToOb& agents);

class DAdidoGrid : public CSpreadCtrl {
    DECLARE_DYNAMIC(DAdidoGrid)
  public:
    DAdidoGrid();
    BOOL Attach(CWnd* pDialog, UINT nID, BOOL bFlag) override;
    void AddColumns() override;
    void ApplyColumns() override;
    // Without a layout file of the user's, the Name column is made as wide as its widest name.
    void SizeNameColumn();
    void SetActiveCell(long lRow, long lCol);
    void GetActiveCell(long& lRow, long& lCol);
    void HighlightRow(long lRow);
    // The highlight leaves one row (its cells get the window colour) for another.
    void MoveHighlight(long lFrom, long lTo);
    // The grid row number of the row's agent entry.
    long RowKey(long lRow) override;
    DAdidoEntry* GetRowEntry(long lRow);

    void Click(long lCol, long lRow) override;
    void LeaveCell(long lCol, long lRow, long lNewCol, long lNewRow, BOOL& bCancel) override;

    void OnUpdateDisabled(CCmdUI* pCmdUI);

  protected:
    void PaintRow(long lRow, COLORREF crBack);
    DECLARE_MESSAGE_MAP()
};

class CMiniAgentGrid : public CSpreadCtrl {
    DECLARE_DYNAMIC(CMiniAgentGrid)
  public:
    CMiniAgentGrid();
    ~CMiniAgentGrid() override;
    BOOL Attach(CWnd* pDialog, UINT nID, BOOL bFlag) override;
    void AddColumns() override;
    // The base's columns, then one row per registered agent.
    void ApplyColumns() override;
    // The key of the selected row's agent; FALSE (and empty) when no row is selected.
    BOOL GetSelectedKey(CString& rKey);

  protected:
    void DeleteAgents();
    CMapStringToOb m_agents;
};

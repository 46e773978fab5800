// The manager's grids on their own dialog templates, with the manager's test application, in a
// hidden top-level window, with the grid's events passed to the wrapper as a page passes them; the
// agent tree and the manager's files of a test go to the test prefix's registry and a scratch
// directory.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/manager/spreadctrl.h"
#include "manager_fixture.h"
#include "platform/mfc/cdialog.h"
#include "testfiles.h"

class GridHostDialog : public CDialog {
  public:
    GridHostDialog(UINT nIDTemplate, CSpreadCtrl& grid, UINT nIDGrid)
        : m_nIDTemplateId(nIDTemplate), m_grid(grid), m_nIDGrid(nIDGrid) {}
    BOOL Make(CWnd* pParent) { return Create(m_nIDTemplateId, pParent); }
    BOOL OnInitDialog() override;
    LRESULT OnGridEvent(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplateId;
    CSpreadCtrl& m_grid;
    UINT m_nIDGrid;
    DECLARE_MESSAGE_MAP()
};

class ManagerGridTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Makes the dialog of the template with the grid attached to its control.
    void Host(UINT nIDTemplate, CSpreadCtrl& grid, UINT nIDGrid);
    void Destroy();  // the dialog and its grid's window
    // Writes a registered agent's record as the register command does.
    void Install(LPCSTR key, LPCSTR name, LPCSTR description, LPCSTR resultPath);
    CString AgentValue(LPCSTR key, LPCSTR value);  // a value of Agents\<key>
    std::vector<std::string>& Boxes();
    void Pump();

    ManagerTestApp m_app;  // records the message boxes and the programs started
    TempDir dir;
    CWnd m_top;
    GridHostDialog* m_dialog = nullptr;
    CString m_oldStart;
};

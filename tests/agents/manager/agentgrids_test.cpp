// The agents grid's in-place editing against the test prefix's registry, the agent chooser's
// grid, and the agent records with their descriptions.
#include <windows.h>

#include <memory>
#include <vector>

#include "agents/common/registrykey.h"
#include "agents/manager/agententry.h"
#include "agents/manager/agentgrid.h"
#include "agents/manager/agentselectdlg.h"
#include "agents/manager/description.h"
#include "agents/manager/gridres.h"
#include "agents/manager/ledclock.h"
#include "agents/manager/ledctrl.h"
#include "gridhost.h"
#include "platform/led/led.h"
#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"

namespace {

// Fixture for tests that host a grid on a dialog and drive its handlers directly, with no real
// mouse or keyboard. Fill stands in for the page's own loading, Type for an edit by the user, and
// Forget removes an agent's key so that a later registration shows up as the key coming back.
class AgentGridTest : public ManagerGridTest {
  protected:
    // The Agents page's filling: one row per entry, its row data the entry.
    void Fill(DAdidoGrid& grid, const std::vector<const char*>& keys) {
        // The rows must exist before the loop writes to them. Row 0 is the header, so the first
        // key lands in row 1.
        grid.SetRowCount((long)keys.size());
        short row = 0;
        for (const char* key : keys) {
            auto entry = std::make_unique<DAdidoEntry>();
            entry->Load(key);
            entry->SetRow(++row);
            // The block spans the three columns, so the tab-separated grid line is spread over
            // Name, Description and Results Path in one assignment.
            grid.SetBlock(1, row, 3, row);
            CSpreadProperty<CString>(&grid, SPP_CLIPTEXT) = entry->GetGridLine();
            // The row keeps a bare pointer and owns nothing; it has to be taken before the move
            // below empties the unique_ptr.
            _SpreadSetRowItemData(grid.m_hWnd, row, (long)(LONG_PTR)entry.get());
            // Moving the unique_ptr does not move the entry itself, so the address stored in the
            // row stays good even when the vector grows.
            entries.push_back(std::move(entry));
        }
    }
    // The user typed the text into the cell.
    void Type(DAdidoGrid& grid, long col, long row, LPCSTR text) {
        // Text set from code is not an edit by itself here, so the changed flag is raised by hand.
        // LeaveCell goes by that flag: with it false, nothing is registered.
        grid.SetCellText(col, row, text);
        CSpreadProperty<bool>(&grid, SPP_CHANGED) = true;
    }
    // Reads the colour of one cell. SetCell picks the cell that the property then refers to, so
    // the call changes the grid's current cell as a side effect.
    COLORREF Back(DAdidoGrid& grid, long col, long row) {
        grid.SetCell(col, row);
        return (COLORREF)(long)CSpreadProperty<long>(&grid, SPP_BACKCOLOR);
    }
    // Deletes only the registry key of the agent; the description file beside it is not touched.
    void Forget(LPCSTR key) { DeleteTree(DAdidoEntry::AgentsRoot() + "\\" + key); }
    CString Cwd() {
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, cwd);
        return cwd;
    }
    // Owns the entries the rows point to, and must outlive every grid filled from it. A second
    // Fill adds to the list, so rows of an earlier grid keep valid pointers.
    std::vector<std::unique_ptr<DAdidoEntry>> entries;
};

TEST_F(AgentGridTest, LeaveCellRequiredCellsUnchangedCellsAndMissingDirectories) {
    // A directory of its own below the test directory, so that the later change to the test
    // directory itself is a real change of value.
    CString results = dir.Path() + "results";
    CreateDirectoryA(results, nullptr);
    Install("alpha.stp", "Alpha", "first agent", results);
    Install("beta.stp", "Beta", "second agent", results);
    DAdidoGrid grid;
    Host(IDD_AGENTS_PAGE, grid, IDC_AGENTS_GRID);
    Fill(grid, {"alpha.stp", "beta.stp"});
    ASSERT_EQ(grid.GetCellText(1, 1), "Alpha");

    // An emptied Name is refused and put back; the cell is not left.
    Type(grid, 1, 1, "");
    // Preset to FALSE, so a TRUE afterwards can only come from LeaveCell. The arguments are the
    // column and row being left, then the column and row being entered.
    BOOL cancel = FALSE;
    grid.LeaveCell(1, 1, 2, 1, cancel);
    EXPECT_TRUE(cancel);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back(),
              "Name is required and cannot be left blank.  The previous entry will be restored.");
    EXPECT_EQ(grid.GetCellText(1, 1), "Alpha");
    // So is an emptied Results Path; an emptied Description is stored.
    Type(grid, 3, 2, "");
    cancel = FALSE;
    grid.LeaveCell(3, 2, 1, 2, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(grid.GetCellText(3, 2), results);
    Type(grid, 2, 2, "");
    // Reset because the refused Results Path just left it TRUE; otherwise the check below could
    // not tell acceptance from a leftover.
    cancel = FALSE;
    grid.LeaveCell(2, 2, 3, 2, cancel);
    EXPECT_FALSE(cancel);
    // The empty description is read back from the file, not from the grid, which shows that the
    // edit was stored.
    EXPECT_EQ(ReadDescription(dir / kDescriptionFile, "beta.stp"), "");

    // A cell left unchanged registers nothing.
    Forget("alpha.stp");
    // With the key deleted and the flag down, any registration by the next call would bring the
    // key back and replace the "<no key>" answer.
    CSpreadProperty<bool>(&grid, SPP_CHANGED) = false;
    grid.LeaveCell(1, 1, 2, 1, cancel);
    EXPECT_EQ(AgentValue("alpha.stp", "name"), "<no key>");
    // A changed name registers the agent again, with all its record.
    Type(grid, 1, 1, "Alpha Two");
    grid.LeaveCell(1, 1, 2, 1, cancel);
    EXPECT_EQ(AgentValue("alpha.stp", "name"), "Alpha Two");
    // The key was deleted above, so finding the component again proves that the whole record was
    // written and not just the edited name.
    EXPECT_EQ(AgentValue("alpha.stp", "component"), "alpha.stp");
    EXPECT_FALSE(CSpreadProperty<bool>(&grid, SPP_CHANGED)) << "cleared after the cell";

    // A results path that is no directory: message 271, the old path back, nothing registered,
    // and the current directory as it was.
    Forget("alpha.stp");
    // Taken before the paths are tried, since checking a directory must not leave the process
    // standing in it. It is compared after a refused path and again after an accepted one.
    CString cwd = Cwd();
    CString missing = dir.Path() + "no\\such\\dir";
    Type(grid, 3, 1, missing);
    grid.LeaveCell(3, 1, 1, 2, cancel);
    EXPECT_EQ(Boxes().back(),
              "Unable to find the path " + missing.str() + ".  Reinstating previous path.");
    EXPECT_EQ(grid.GetCellText(3, 1), results);
    EXPECT_EQ(AgentValue("alpha.stp", "name"), "<no key>");
    EXPECT_EQ(Cwd(), cwd);
    // The restored path must not count as an edit. If the flag stayed up, leaving the next cell
    // would register the agent although nothing was changed.
    EXPECT_FALSE(CSpreadProperty<bool>(&grid, SPP_CHANGED)) << "not registered by the next cell";
    // A file is no directory either; an existing directory is taken.
    WriteBytes(dir / "plain.txt", "x");
    // The path exists this time but names a file, so a check for mere existence would wrongly
    // accept it.
    Type(grid, 3, 1, dir / "plain.txt");
    grid.LeaveCell(3, 1, 1, 2, cancel);
    EXPECT_EQ(AgentValue("alpha.stp", "name"), "<no key>");
    Type(grid, 3, 1, dir.Path());
    grid.LeaveCell(3, 1, 1, 2, cancel);
    // The results path is kept in the "properties" subkey, not beside name and component, so it is
    // opened separately.
    CRegistryKey properties(DAdidoEntry::AgentsRoot() + "\\alpha.stp");
    ASSERT_EQ(properties.Open("properties"), ERROR_SUCCESS);
    EXPECT_EQ(properties.QueryValue("resultpath"), dir.Path());
    EXPECT_EQ(Cwd(), cwd);
}

TEST_F(AgentGridTest, ARowHeaderClickTakesTheEditAndMovesTheHighlight) {
    Install("alpha.stp", "Alpha", "", dir.Path());
    Install("beta.stp", "Beta", "", dir.Path());
    DAdidoGrid grid;
    Host(IDD_AGENTS_PAGE, grid, IDC_AGENTS_GRID);
    Fill(grid, {"alpha.stp", "beta.stp"});
    grid.SetActiveCell(1, 2);
    // Setting the active cell from code does not move the highlight: row 1 still has it although
    // row 2 is now active.
    EXPECT_EQ(Back(grid, 3, 1), GetSysColor(COLOR_SCROLLBAR));
    Type(grid, 2, 1, "typed in place");
    // Column 0 is the row header. The click has to store the pending edit of row 1 before the
    // highlight goes to row 2.
    grid.Click(0, 2);
    EXPECT_EQ(ReadDescription(dir / kDescriptionFile, "alpha.stp"), "typed in place");
    long row, col;
    // GetActiveCell gives the row first and the column second, the reverse of SetActiveCell,
    // SetCell and the other calls here.
    grid.GetActiveCell(row, col);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 1);
    // Both rows are checked, because the highlight has to be taken off the old row as well as put
    // on the new one.
    EXPECT_EQ(Back(grid, 1, 2), GetSysColor(COLOR_SCROLLBAR));
    EXPECT_EQ(Back(grid, 2, 1), GetSysColor(COLOR_WINDOW));
    // A click on a data cell or a column header is left to the grid.
    grid.Click(2, 1);
    grid.GetActiveCell(row, col);
    // Still row 2: the handler ignores the click on the data cell, and no real mouse message
    // reached the grid to move the active cell.
    EXPECT_EQ(row, 2);
}

TEST_F(AgentGridTest, AgentsGridColumnsAndTheNameColumnWithoutALayout) {
    Install("alpha.stp", "A rather long agent name for the column", "", dir.Path());
    DAdidoGrid grid;
    Host(IDD_AGENTS_PAGE, grid, IDC_AGENTS_GRID);
    EXPECT_EQ(grid.GetCellText(3, 0), "Results Path");
    // Columns 1 and 3, whose emptied cells LeaveCell refuses, carry 1 as column data; Description,
    // which may be empty, carries 0.
    EXPECT_EQ(_SpreadGetColItemData(grid.m_hWnd, 1), 1);
    EXPECT_EQ(_SpreadGetColItemData(grid.m_hWnd, 2), 0);
    EXPECT_EQ(_SpreadGetColItemData(grid.m_hWnd, 3), 1);
    Fill(grid, {"alpha.stp"});
    float needed = CSpreadProperty<float>(&grid, SPP_NEEDEDWIDTH, 1);
    ASSERT_GT(needed, 18.0f);
    // There is no saved layout yet, so the column is widened to what its longest text needs.
    grid.SizeNameColumn();
    EXPECT_FLOAT_EQ(CSpreadProperty<float>(&grid, SPP_COLWIDTH, 1), needed);
    // Once the user has a layout, it stands.
    CSpreadProperty<float>(&grid, SPP_COLWIDTH, 1) = 12.0f;
    // Destroying the host is what saves the layout, so agents.zlm exists only from here on.
    Destroy();
    ASSERT_TRUE(FileExists(dir / "agents.zlm"));
    DAdidoGrid again;
    Host(IDD_AGENTS_PAGE, again, IDC_AGENTS_GRID);
    // The same long name is filled in again and needs more than 12, so a width that stays at 12
    // shows that SizeNameColumn left the saved layout alone.
    Fill(again, {"alpha.stp"});
    again.SizeNameColumn();
    EXPECT_FLOAT_EQ(CSpreadProperty<float>(&again, SPP_COLWIDTH, 1), 12.0f);
}

TEST_F(AgentGridTest, MiniGridListsTheAgentsAndGivesTheSelectedKey) {
    // Beta is installed first but Alpha is expected in row 1, so the rows do not follow the order
    // of installation.
    Install("beta.stp", "Beta", "second", dir.Path());
    Install("alpha.stp", "Alpha", "first", dir.Path());
    CMiniAgentGrid grid;
    Host(IDD_AGENT_SELECT, grid, IDC_MINI_GRID);
    ASSERT_EQ(grid.GetRowCount(), 2);
    EXPECT_EQ(grid.GetColCount(), 2);
    EXPECT_EQ(grid.GetCellText(1, 0), "Name");
    EXPECT_EQ(grid.GetCellText(2, 0), "Description");
    EXPECT_EQ(grid.GetCellText(1, 1), "Alpha");
    EXPECT_EQ(grid.GetCellText(2, 2), "second");
    CString key;
    EXPECT_FALSE(grid.GetSelectedKey(key)) << "nothing chosen yet";
    // SetBlock only names the range; the action that follows makes it the selection GetSelectedKey
    // looks at.
    grid.SetBlock(1, 2, 2, 2);
    grid.DoAction(SPA_SELECTBLOCK);
    ASSERT_TRUE(grid.GetSelectedKey(key));
    // The result is the registry key of the agent, not the name shown in the row.
    EXPECT_EQ(key, "beta.stp");

    // Without an Agents key the grid stays empty after the missing-component message.
    Destroy();
    DeleteTree(DAdidoEntry::AgentsRoot());
    // Emptied so that exactly one message can be expected from filling the second grid.
    Boxes().clear();
    CMiniAgentGrid empty;
    Host(IDD_AGENT_SELECT, empty, IDC_MINI_GRID);
    EXPECT_EQ(empty.GetRowCount(), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], "Unable to find the information for Agents.  ");
}

TEST_F(AgentGridTest, ChooserTakesTheSelectedAgentOnOkOrDoubleClickAndLaysItselfOut) {
    Install("alpha.stp", "Alpha", "first", dir.Path());
    Install("beta.stp", "Beta", "second", dir.Path());
    DAdidoSelectDlg dlg("Launch", &m_top);
    // Created modeless so the test keeps control. Ending such a dialog hides its window without
    // destroying it, which is why visibility is checked below and DestroyWindow is called at the
    // end.
    ASSERT_TRUE(dlg.Create(IDD_AGENT_SELECT, &m_top));
    char caption[32];
    dlg.GetWindowText(caption, sizeof caption);
    EXPECT_STREQ(caption, "Launch");
    CMiniAgentGrid& grid = dlg.GetGrid();
    ASSERT_EQ(grid.GetRowCount(), 2);
    // OK without a chosen agent keeps the dialog.
    dlg.ShowWindow(SW_SHOW);
    dlg.SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.GetChosenAgent(), "");
    // A double click on a row chooses it.
    grid.SetBlock(1, 2, 2, 2);
    grid.DoAction(SPA_SELECTBLOCK);
    // The event as the grid would report it, with two parameters: column 1, row 2. SendMessage
    // returns only after it is handled, so the local structure lives long enough.
    SpreadEvent dblclick = {grid.m_hWnd, IDC_MINI_GRID, SPE_DBLCLICK, "DBLCLICK", 2, {1, 2}};
    dlg.SendMessage(Spread_EventMessage(), MAKEWPARAM(IDC_MINI_GRID, SPE_DBLCLICK),
                    (LPARAM)&dblclick);
    EXPECT_EQ(dlg.GetChosenAgent(), "beta.stp");
    EXPECT_FALSE(dlg.IsWindowVisible()) << "ended as OK";

    // A new size places OK, Cancel and the grid.
    dlg.MoveWindow(0, 0, 400, 300);
    CRect client, ok, cancel, area;
    dlg.GetClientRect(&client);
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDOK), &ok);
    ::GetWindowRect(::GetDlgItem(dlg.m_hWnd, IDCANCEL), &cancel);
    grid.GetWindowRect(&area);
    // GetWindowRect gives screen coordinates; they are converted so they can be compared with the
    // client area.
    dlg.ScreenToClient(&ok);
    dlg.ScreenToClient(&cancel);
    dlg.ScreenToClient(&area);
    EXPECT_EQ(cancel.right, client.right - 10);
    EXPECT_EQ(cancel.bottom, client.bottom - 5);
    EXPECT_EQ(ok.left, 5);
    EXPECT_EQ(ok.top, cancel.top);
    // The grid keeps 5 pixels from the left, top and right edges and ends 5 above the buttons.
    // With a client height of 260 and buttons 23 high, Cancel starts at 232 and the grid ends at
    // 227.
    EXPECT_EQ(area, CRect(5, 5, client.right - 5, client.bottom - cancel.Height() - 10));
    dlg.DestroyWindow();
}

class AgentEntryTest : public ManagerGridTest {
  protected:
    // Leaves the description file alone, which the test below relies on when it loads a removed
    // agent.
    void Forget(LPCSTR key) { DeleteTree(DAdidoEntry::AgentsRoot() + "\\" + key); }
};

TEST_F(AgentEntryTest, DescriptionFileThroughRegisterLoadAndRemove) {
    CString file = dir / kDescriptionFile;
    DAdidoEntry first("Travel", "travel.stp", "C:\\AGENTS\\TRAVEL.STP", "C:\\RESULTS\\",
                      "Books a trip");
    // Constructing an entry writes nothing; the file appears with Register.
    EXPECT_FALSE(FileExists(file));
    ASSERT_TRUE(first.Register());
    EXPECT_EQ(ReadBytes(file).size(), 271u) << "created with the first agent";
    // Register splits the script path into directory and file name, and Load joins them again, as
    // the check on GetScriptPath shows.
    EXPECT_EQ(AgentValue("travel.stp", "path"), "C:\\AGENTS\\");
    EXPECT_EQ(AgentValue("travel.stp", "component"), "TRAVEL.STP");

    DAdidoEntry loaded;
    loaded.Load("travel.stp");
    EXPECT_EQ(loaded.GetName(), "Travel");
    EXPECT_EQ(loaded.GetScriptPath(), "C:\\AGENTS\\TRAVEL.STP");
    EXPECT_EQ(loaded.GetResultPath(), "C:\\RESULTS\\");
    EXPECT_EQ(loaded.GetGridLine(), "Travel\tBooks a trip\tC:\\RESULTS\\");

    // Registering again replaces the record in place; a second agent is appended.
    loaded.SetDescription("Books a cheaper trip");
    ASSERT_TRUE(loaded.Register());
    DAdidoEntry("Shop", "shop.stp", "C:\\AGENTS\\SHOP.STP", "C:\\RESULTS\\", "Compares").Register();
    // Two records of 271 bytes for three registrations, because the second one for travel.stp
    // overwrote its first record.
    EXPECT_EQ(ReadBytes(file).size(), 2u * 271);
    EXPECT_EQ(ReadDescription(file, "travel.stp"), "Books a cheaper trip");

    // Removing an agent leaves its record, which registering the key again reuses.
    Forget("travel.stp");
    DAdidoEntry gone;
    gone.Load("travel.stp");
    // With the key gone the name is empty, but the description still comes from the file, where it
    // is found by key alone.
    EXPECT_EQ(gone.GetName(), "");
    EXPECT_EQ(gone.GetDescription(), "Books a cheaper trip");
    DAdidoEntry("Travel", "travel.stp", "C:\\AGENTS\\TRAVEL.STP", "C:\\RESULTS\\", "Again")
        .Register();
    EXPECT_EQ(ReadBytes(file).size(), 2u * 271);

    // A 20-character key and a 15-character key with the same start never share a record.
    std::string k15 = "abcdefghijk.stp", k20 = "abcdefghijklmnop.stp";
    DAdidoEntry("Fifteen", k15.c_str(), "C:\\A\\X.STP", "C:\\R\\", "fifteen").Register();
    DAdidoEntry("Twenty", k20.c_str(), "C:\\A\\Y.STP", "C:\\R\\", "twenty").Register();
    // Three agents with short keys account for the three records. The 20-character key added none,
    // as it does not fit the key field.
    EXPECT_EQ(ReadBytes(file).size(), 3u * 271) << "the long key is kept in its record";
    DAdidoEntry a, b;
    a.Load(k15.c_str());
    b.Load(k20.c_str());
    EXPECT_EQ(a.GetDescription(), "fifteen");
    EXPECT_EQ(b.GetDescription(), "twenty");
}

TEST_F(AgentEntryTest, DescriptionOf255CharactersIsReadWithinItsField) {
    // Fills the description field to its last byte, leaving no room for a terminator. A read that
    // looked for one would run on into the record of next.stp, registered right behind it.
    std::string full(255, 'd');
    DAdidoEntry("Full", "full.stp", "C:\\A\\F.STP", "C:\\R\\", full.c_str()).Register();
    DAdidoEntry("Next", "next.stp", "C:\\A\\N.STP", "C:\\R\\", "next one").Register();
    DAdidoEntry loaded;
    loaded.Load("full.stp");
    EXPECT_EQ(loaded.GetDescription(), full.c_str());
    // The same entry is loaded a second time, so the new description must replace the 255
    // characters of the first.
    loaded.Load("next.stp");
    EXPECT_EQ(loaded.GetDescription(), "next one");
}

}  // namespace

namespace {

// The Log page's LEDs on their template: their formats, and the reading exchanged with them.
class LedHost : public CDialog {
  public:
    LedHost() : CDialog(IDD_LOG_PAGE) {}
    BOOL OnInitDialog() override {
        days.Attach(this, IDC_LED_DAYS, TRUE);
        time.Attach(this, IDC_LED_TIME, TRUE);
        return CDialog::OnInitDialog();
    }
    // One function serves both directions: UpdateData(FALSE) carries the members to the LEDs and
    // UpdateData(TRUE) brings them back. Hours and minutes are two properties of the same control.
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_VBFloat(pDX, IDC_LED_DAYS, LED_PROP_VALUE, fDays);
        DDX_VBInt(pDX, IDC_LED_TIME, LED_PROP_HOURS, nHours);
        DDX_VBInt(pDX, IDC_LED_TIME, LED_PROP_MINUTES, nMinutes);
    }
    CLedCtrl days;
    CLedTimeCtrl time;
    float fDays = 0;
    short nHours = 0, nMinutes = 0;
};

class LedControlTest : public ManagerGridTest {};

TEST_F(LedControlTest, LedControlsTakeTheirFormatsAndExchangeTheReading) {
    LedHost host;
    ASSERT_TRUE(host.Create(IDD_LOG_PAGE, &m_top));
    // Starts at -1 so that the expected 0 must really have been read from the control.
    double value = -1;
    ASSERT_TRUE(Led_GetProperty(host.days.m_hWnd, Led_PropertyIndex("Format"), &value));
    EXPECT_EQ(value, 0);
    ASSERT_TRUE(Led_GetProperty(host.days.m_hWnd, Led_PropertyIndex("DigitsLeft"), &value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(Led_GetProperty(host.time.m_hWnd, Led_PropertyIndex("Format"), &value));
    EXPECT_EQ(value, 2);
    // One minute 59 seconds: 0 days 0:01; a whole day shows on the days LED.
    LedReading reading = LedElapsed(CTimeSpan(0, 0, 1, 59));
    // LedElapsed only computes the reading. It reaches the controls when UpdateData(FALSE) runs,
    // so the members must be set first.
    host.fDays = reading.fDays;
    host.nHours = (short)reading.nHours;
    host.nMinutes = (short)reading.nMinutes;
    host.UpdateData(FALSE);
    ASSERT_TRUE(Led_GetProperty(host.time.m_hWnd, LED_PROP_MINUTES, &value));
    EXPECT_EQ(value, 1);
    host.fDays = LedElapsed(CTimeSpan(86400)).fDays;
    host.UpdateData(FALSE);
    ASSERT_TRUE(Led_GetProperty(host.days.m_hWnd, LED_PROP_VALUE, &value));
    EXPECT_EQ(value, 1);
    // Zeroed so that the 1 day and 1 minute expected below can only come back from the controls.
    host.fDays = 0;
    host.nMinutes = 0;
    host.UpdateData(TRUE);
    EXPECT_EQ(host.fDays, 1.0f);
    EXPECT_EQ(host.nMinutes, 1);
    host.DestroyWindow();
}

}  // namespace

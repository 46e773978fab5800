// The Log and Agents pages over the main strip: the log read, trimmed and added to when the
// engine says so, the LED clock, the view state that "Little memory" carries over; the agents
// loaded, reloaded on agent changes only, removed with their keys, their results opened, and
// the double click's command by the modifier keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "agents/common/agentmessages.h"
#include "agents/common/registrykey.h"
#include "agents/manager/agententry.h"
#include "agents/manager/agentspage.h"
#include "agents/manager/description.h"
#include "agents/manager/logpage.h"
#include "agents/manager/resource.h"
#include "platform/led/led.h"
#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"
#include "strip_fixture.h"

namespace {

// The number n sets both the time and the event text, so a later line has a later time: n = 150
// gives 10:02:30 and "event 150". The nine fields are split by tabs; the tests read field 5 (the
// event) and field 9 ("origin").
std::string LogLine(int n) {
    char line[160];
    wsprintfA(line, "09/03/96\t10:%02d:%02d\tEngine\tInfo\tevent %d\tid\tagent\tfrom\torigin",
              n / 60 % 60, n % 60, n);
    return line;
}

// Joins one column from row 1 to the last with "|" between rows, so a single comparison checks
// both the order and the number of rows. Rows count from 1; an empty grid gives "".
std::string Column(CSpreadCtrl& grid, long col) {
    std::string text;
    for (long r = 1; r <= grid.GetRowCount(); ++r)
        text += (r > 1 ? "|" : "") + grid.GetCellText(col, r).str();
    return text;
}

class LogPageTest : public StripTest {
  protected:
    // Rewrites the whole file; with append, the old text is read back first and kept in front. The
    // extra line goes right after the first new one, so that good lines still follow it. Nothing
    // is told to the page: a test that wants the lines noticed sends the message itself or has the
    // page made again.
    void WriteLog(int first, int last, bool append = false, const char* extra = nullptr) {
        std::string text = append ? ReadBytes(dir / "audit.log") : "";
        for (int n = first; n <= last; ++n) {
            text += LogLine(n) + "\r\n";
            if (extra && n == first) text += std::string(extra) + "\r\n";
        }
        WriteBytes(dir / "audit.log", text);
    }
    // Asks the strip each time, because the dialog can be destroyed and made again during a test.
    CLog* Log() { return mainTab->GetLogPage()->GetLogDialog(); }
    double Led(int id, int property) {
        // Starts at -1, which none of the expected readings equals.
        double value = -1;
        Led_GetProperty(::GetDlgItem(Log()->m_hWnd, id), property, &value);
        return value;
    }
};

// With 150 lines and a limit of 100, the oldest 50 are dropped: row 1 holds event 51 and row 100
// holds event 150.
TEST_F(LogPageTest, LogPageReadsTheLogTrimsItAndAddsWhatTheEngineAppends) {
    WriteLog(1, 150);
    // The limit has to be stored before the strip is made, as the rows are already trimmed when
    // the strip is up.
    SetProperty("AgentMgr", "logtotmsg", "100");
    MakeMainStrip();
    ASSERT_TRUE(Log());
    CLogSheet& grid = Log()->GetGrid();
    EXPECT_EQ(grid.GetRowCount(), 100);
    EXPECT_EQ(grid.GetCellText(5, 1), "event 51");
    EXPECT_EQ(grid.GetCellText(9, 100), "origin");
    EXPECT_TRUE(FileExists(dir / "audit.tbl")) << "the kept rows, beside the manager";
    std::string log;
    for (int n = 1; n <= 150; ++n) log += LogLine(n) + "\r\n";
    // The trimming concerns the rows alone, so the file must still hold all 150 lines. Comparing
    // inside EXPECT_TRUE keeps both long texts out of a failure message.
    EXPECT_TRUE(ReadBytes(dir / "audit.log") == log) << "the log is left as the engine wrote it";

    // The engine appends (a line of four fields among the new ones) and says so.
    WriteLog(151, 155, true, "short\tline\tof\tfour");
    const UINT audit = AgentMessage(AgentMsgAuditChange);
    EXPECT_EQ(Log()->SendMessage(audit, 0, 0), 0);
    // Five good lines on top of 100 rows give 105: the limit of 100 is not applied to lines added
    // later. The short line stands between events 151 and 152, so reading must go on past it to
    // reach event 155.
    EXPECT_EQ(grid.GetRowCount(), 105) << "the short line is skipped, the ones after it read";
    EXPECT_EQ(grid.GetCellText(5, 105), "event 155");
    // Each message reads on from where the last reading stopped; starting over would add the same
    // lines twice.
    Log()->SendMessage(audit, 0, 0);
    Log()->SendMessage(audit, 0, 0);
    EXPECT_EQ(grid.GetRowCount(), 105) << "nothing new, no rows";
}

TEST_F(LogPageTest, LogPageLedsShowTheTimeSinceThePagesWereMade) {
    WriteLog(1, 3);
    // The seconds are split into whole days, hours and minutes, and the rest is dropped: 86400 + 2
    // * 3600 + 185 is 1 day, 2 hours and 3 minutes, with 5 seconds left over.
    struct Case {
        long seconds;
        double days, hours, minutes;
    } cases[] = {
        // Clear of the minute boundaries, so a second passing while the page is made changes
        // nothing (the boundaries are the clock's own cases).
        {90, 0, 0, 1},
        {30, 0, 0, 0},
        {86400 + 20, 1, 0, 0},
        {86400 + 2 * 3600 + 185, 1, 2, 3}};
    for (const Case& c : cases) {
        // No strip is needed here: the page is given a start time that lies c.seconds in the past,
        // so no test has to wait for the clock.
        auto* log = new CLog(&host, CTime::GetCurrentTime() - CTimeSpan(c.seconds));
        ASSERT_TRUE(log->CreatePage());
        // Called directly, in place of waiting for a timer to bring the LEDs up to date.
        log->OnTick();
        double value = -1;
        HWND days = ::GetDlgItem(log->m_hWnd, IDC_LED_DAYS),
             time = ::GetDlgItem(log->m_hWnd, IDC_LED_TIME);
        // The days have an LED of their own, read by property 17; hours and minutes share the
        // other one, as properties 15 and 16.
        Led_GetProperty(days, 17, &value);
        EXPECT_EQ(value, c.days) << c.seconds;
        Led_GetProperty(time, 15, &value);
        EXPECT_EQ(value, c.hours) << c.seconds;
        Led_GetProperty(time, 16, &value);
        EXPECT_EQ(value, c.minutes) << c.seconds;
        log->DestroyWindow();
    }
}

TEST_F(LogPageTest, LittleMemoryBringsBackTheRowOrderMarksScrollAndElapsedTime) {
    WriteLog(1, 40);
    // With "virtual" at 1 the page is destroyed when left, so all that is checked after the return
    // must have been saved outside its window.
    SetProperty("AgentMgr", "virtual", "1");
    MakeMainStrip();
    CLogSheet& grid = Log()->GetGrid();
    // The times run from 10:00:01 to 10:00:40, so event 40 comes to row 1 and event 1 to row 40.
    // This differs from the order in the file, which a fresh reading would give.
    grid.SortByColumn(2, 2);  // Time, the newest first
    std::string sorted = Column(grid, 5);
    for (long row : {3, 7}) {
        // The mark applies to the active cell's row, so the cell is set before the property.
        grid.SetCell(1, row);
        CSpreadProperty<bool>(&grid, SPP_ROWMARKED) = true;
    }
    grid.SetScrollPos(10, 2);
    // A strip made a moment ago would show zeros; 3 days, 4:05 can come back only from the saved
    // reading.
    LedReading reading;
    reading.fDays = 3;
    reading.nHours = 4;
    reading.nMinutes = 5;
    Log()->SetReading(reading);

    // From here on the grid reference above must not be used, since its window is gone; the new
    // page's grid is fetched as "again".
    mainTab->OnPage(ID_PAGE_AGENTS);
    EXPECT_EQ(PageWindow(mainTab->GetLogPage()), nullptr) << "destroyed when left";
    // The log grows while there is no page and no message is sent, so the new lines have to be
    // found when the page is made again.
    WriteLog(41, 42, true);
    mainTab->OnPage(ID_PAGE_LOG);
    ASSERT_TRUE(Log());
    CLogSheet& again = Log()->GetGrid();
    // The two new rows go to the end, although newest first would put them on top: the saved order
    // is restored, not sorted again. Rows 3 and 7 therefore keep their numbers.
    EXPECT_EQ(Column(again, 5), sorted + "|event 41|event 42")
        << "the saved order, then the rows the engine added meanwhile";
    CDWordArray marked;
    again.SaveSelectedRows(marked);
    ASSERT_EQ(marked.GetSize(), 2);
    EXPECT_EQ(marked[0], 3u);
    EXPECT_EQ(marked[1], 7u);
    long top, left;
    again.GetScrollPos(top, left);
    EXPECT_EQ(top, 10);
    EXPECT_EQ(left, 2);
    EXPECT_EQ(Led(IDC_LED_DAYS, 17), 3);
    EXPECT_EQ(Led(IDC_LED_TIME, 15), 4);
    EXPECT_EQ(Led(IDC_LED_TIME, 16), 5);
}

// The tests store agents in the registry with Register, open the page with Agents, and then drive
// it by the messages its buttons and grid would send. What the program would run or show is read
// from app.runs and app.boxes.
class AgentsPageTest : public StripTest {
  protected:
    void SetUp() override {
        StripTest::SetUp();
        // The blank in the name is wanted: a viewer's command line must quote the path to keep it
        // in one piece.
        results = dir.Path() + "my results";
        CreateDirectoryA(results, nullptr);
    }
    // The agents registered as the register command does.
    void Register(LPCSTR key, LPCSTR name) {
        // A failed ASSERT leaves only this helper; the test is marked as failed but goes on.
        ASSERT_TRUE(
            DAdidoEntry(name, key, dir / key, results + "\\", CString("about ") + name).Register());
    }
    // The strip is made on the first call only. Agents registered before that are there at the
    // first load; later ones need a change message.
    DAdidos* Agents() {
        if (!mainTab) MakeMainStrip();
        mainTab->OnPage(ID_PAGE_AGENTS);
        return mainTab->GetAgentsPage()->GetAgentsDialog();
    }
    // Sends the page the same query MFC sends for a menu item or toolbar button, and returns the
    // state its handler set: 0 disabled, 1 enabled.
    int UpdateState(DAdidos* page, UINT id) {
        RecordingCmdUI ui;
        ui.m_nID = id;
        page->OnCmdMsg(id, (int)CN_UPDATE_COMMAND_UI, &ui, nullptr);
        return ui.enabled;
    }
    bool ButtonEnabled(DAdidos* page, int id) {
        return ::IsWindowEnabled(::GetDlgItem(page->m_hWnd, id)) != FALSE;
    }
    // The message goes straight to the page, so its handler is reached whether or not the button
    // is enabled.
    void Press(DAdidos* page, int id) {
        page->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                          (LPARAM)::GetDlgItem(page->m_hWnd, id));
    }
    void DoubleClick(DAdidos* page, bool shift, bool ctrl) {
        BYTE keys[256];
        GetKeyboardState(keys);
        // The high bit, 0x80, marks a key as held for GetKeyState on this thread. SendMessage
        // returns after the page has handled the event, so the keys can be released right after
        // it.
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = ctrl ? 0x80 : 0;
        SetKeyboardState(keys);
        SpreadEvent event = {
            page->GetGrid().m_hWnd, IDC_AGENTS_GRID, SPE_DBLCLICK, "DBLCLICK", 2, {1, 1}};
        page->SendMessage(Spread_EventMessage(), MAKEWPARAM(IDC_AGENTS_GRID, SPE_DBLCLICK),
                          (LPARAM)&event);
        keys[VK_SHIFT] = keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
    // Gives an empty vector when nothing has been run, so back() needs a run before it.
    std::vector<std::string> LastRun() {
        return app.runs.empty() ? std::vector<std::string>() : SplitCommandLine(app.runs.back());
    }
    // No change message follows, so the page has to read both values when Results is pressed.
    void SetResult(LPCSTR key, LPCSTR type, LPCSTR file) {
        SetProperty(CString("Agents\\") + key, "resultType", type);
        SetProperty(CString("Agents\\") + key, "resultFile", file);
    }
    CString results;
};

TEST_F(AgentsPageTest, AgentsPageButtonsFollowTheAgentsAndOnlyAgentChangesReload) {
    DAdidos* page = Agents();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetGrid().GetRowCount(), 0);
    EXPECT_EQ(UpdateState(page, ID_AGENT_LAUNCH), 0);
    EXPECT_EQ(UpdateState(page, ID_AGENT_EDIT), 0);
    for (int id : {IDC_LAUNCH_AGENT, IDC_AGENT_REMOVE, IDC_EDIT_AGENT, IDC_AGENT_RESULTS})
        EXPECT_FALSE(ButtonEnabled(page, id)) << id;
    EXPECT_TRUE(ButtonEnabled(page, IDC_REGISTER_AGENT));
    size_t runs = app.runs.size();  // the engine's start
    DoubleClick(page, false, false);
    EXPECT_EQ(app.runs.size(), runs) << "a double click without agents does nothing";

    const UINT changed = AgentMessage(AgentMsgRegistryChanged);
    Register("alpha.stp", "Alpha");
    page->SendMessage(changed, 1, 0);  // an agent's own record was saved
    ASSERT_EQ(page->GetGrid().GetRowCount(), 1);
    EXPECT_EQ(page->GetGrid().GetCellText(2, 1), "about Alpha");
    page->GetGrid().SetCell(2, 1);
    // The colour is read for the active cell, which SetCell has just moved to row 1.
    EXPECT_EQ((COLORREF)(long)CSpreadProperty<long>(&page->GetGrid(), SPP_BACKCOLOR),
              GetSysColor(COLOR_SCROLLBAR))
        << "the active row is highlighted";
    EXPECT_EQ(UpdateState(page, ID_AGENT_LAUNCH), 1);
    for (int id : {IDC_LAUNCH_AGENT, IDC_AGENT_REMOVE, IDC_EDIT_AGENT, IDC_AGENT_RESULTS})
        EXPECT_TRUE(ButtonEnabled(page, id)) << id;

    Register("beta.stp", "Beta");
    // Beta is already stored here, so a count of 1 shows that the message with 4 caused no reload;
    // the one with 8 then brings the second row.
    page->SendMessage(changed, 0, 4);  // AgentMgr alone
    EXPECT_EQ(page->GetGrid().GetRowCount(), 1);
    page->SendMessage(changed, 0, 8);  // the Agents key
    EXPECT_EQ(page->GetGrid().GetRowCount(), 2);
    EXPECT_EQ(Column(page->GetGrid(), 1), "Alpha|Beta");
}

TEST_F(AgentsPageTest, AgentsPageRemoveTakesTheKeyWithItsSubkeysAndKeepsTheDescription) {
    Register("alpha.stp", "Alpha");
    Register("beta.stp", "Beta");
    DAdidos* page = Agents();
    ASSERT_EQ(page->GetGrid().GetRowCount(), 2);
    // No row is selected first: after loading, row 1 is the active one, so Alpha is removed.
    Press(page, IDC_AGENT_REMOVE);
    EXPECT_TRUE(app.boxes.empty()) << "no question asked";
    CRegistryKey agents(ManagerRoot() + "\\Agents");
    EXPECT_NE(agents.Open("alpha.stp"), ERROR_SUCCESS) << "the key went with its subkeys";
    EXPECT_EQ(agents.Open("beta.stp"), ERROR_SUCCESS);
    EXPECT_EQ(page->GetGrid().GetRowCount(), 1);
    EXPECT_EQ(page->GetGrid().GetCellText(1, 1), "Beta");
    EXPECT_EQ(page->GetSelectedKey(), "beta.stp") << "the next row is the active one";
    // The description is kept in a file of its own, so it outlasts the agent's registry key.
    EXPECT_EQ(ReadDescription(dir / kDescriptionFile, "alpha.stp"), "about Alpha");
    // Reloading does not bring it back.
    page->SendMessage(AgentMessage(AgentMsgRegistryChanged), 0, 8);
    EXPECT_EQ(page->GetGrid().GetRowCount(), 1);
}

TEST_F(AgentsPageTest, ResultsOpensTheViewerOnTheResultFileInsideTheResultsDirectory) {
    Register("alpha.stp", "Alpha");
    DAdidos* page = Agents();
    Press(page, IDC_AGENT_RESULTS);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "no results available") << "no result yet";

    size_t runs = app.runs.size();  // the engine's start
    SetResult("alpha.stp", "text/html", "trip.html");
    Press(page, IDC_AGENT_RESULTS);
    // Counted from the number before, as making the strip has already run the engine.
    ASSERT_EQ(app.runs.size(), runs + 1);
    EXPECT_EQ(LastRun(), (std::vector<std::string>{(dir / "viewer.exe").str(),
                                                   (results + "\\trip.html").str()}))
        << "quoted, so the blank in the directory stays in one argument";

    // A result file with a directory of its own is not opened, nor one of an unknown type.
    for (const char* hostile : {"..\\..\\win.ini", "C:\\autoexec.bat", "sub\\trip.html"}) {
        // Emptied each round, so that the one box found belongs to this file name.
        app.boxes.clear();
        SetResult("alpha.stp", "text/html", hostile);
        Press(page, IDC_AGENT_RESULTS);
        ASSERT_EQ(app.boxes.size(), 1u) << hostile;
        EXPECT_EQ(app.boxes[0], "no results available") << hostile;
    }
    app.boxes.clear();
    SetResult("alpha.stp", "image/gif", "map.gif");
    Press(page, IDC_AGENT_RESULTS);
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "Unable to find the information for Content-Type.  ");
    // Still one run in all, so neither the refused names nor the unknown type started a viewer.
    EXPECT_EQ(app.runs.size(), runs + 1);
}

TEST_F(AgentsPageTest, DoubleClickRunsTheCommandOfTheModifierHeld) {
    Register("alpha.stp", "Alpha");
    Register("beta.stp", "Beta");
    // The commands are stored as decimal text, one for each modifier; 0 stands for no command.
    SetProperty("AgentMgr", "nomodkey", "32804");
    SetProperty("AgentMgr", "ctrlkey", "32802");
    SetProperty("AgentMgr", "shiftkey", "0");
    DAdidos* page = Agents();
    DoubleClick(page, false, false);
    std::vector<std::string> run = LastRun();
    // Makes sure that run.end() - 2 is within the vector; what comes before the last two arguments
    // is not checked.
    ASSERT_GE(run.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(run.end() - 2, run.end()),
              (std::vector<std::string>{"-tLauncher", "alpha.stp"}));
    DoubleClick(page, false, true);
    EXPECT_EQ(LastRun().back(), (dir / "alpha.stp").str()) << "Ctrl: the editor on the script";
    size_t runs = app.runs.size();
    DoubleClick(page, true, true);
    EXPECT_EQ(app.runs.size(), runs) << "Shift wins over Ctrl; its 0 does nothing";
    // Changed while the page is open and with no message, so the setting has to be read at the
    // double click itself.
    SetProperty("AgentMgr", "shiftkey", "1053");
    DoubleClick(page, true, false);
    EXPECT_EQ(page->GetGrid().GetRowCount(), 1) << "Shift: removed without a question";
    EXPECT_TRUE(app.boxes.empty());
    EXPECT_EQ(TreeValue("Agents\\alpha.stp\\name"), "<none>");
}

}  // namespace

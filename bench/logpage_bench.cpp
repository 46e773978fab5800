// How the manager's Log page grows with the audit log: the page made (the whole log read into
// its grid, trimmed to the kept rows and saved) from a 20,000-line and a 40,000-line log, in
// turns; linear work takes about twice the time for twice the lines.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/manager/logpage.h"
#include "agents/manager/logsheet.h"
#include "agents/manager/zelmgrapp.h"
#include "gridhost.h"

namespace {

const long kKept = 1000;  // the manager's logtotmsg
const int kTurns = 5;

class LogPageBench : public ManagerGridTest {
  protected:
    void SetUp() override {
        ManagerGridTest::SetUp();
        CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT, FALSE);
        mgr.SetName("Wispen Manager");
        mgr.SetPath(dir.Path());
        mgr.SetComponent("zelmgr.exe");
        mgr.SetIntValue("logtotmsg", kKept);
        ASSERT_TRUE(mgr.Save());
    }
    void TearDown() override {
        DeleteTree(CZelMgrApp::AgentRoot());
        ManagerGridTest::TearDown();
    }
    void WriteLog(LPCSTR name, long lines) {
        std::string text;
        text.reserve((size_t)lines * 80);
        char line[128];
        for (long n = 1; n <= lines; ++n) {
            wsprintfA(
                line,
                "09/03/96\t10:%02ld:%02ld\tEngine\tInfo\tevent %ld\tid\tagent\tfrom\torigin\r\n",
                (n / 60) % 60, n % 60, n);
            text += line;
        }
        WriteBytes(dir / name, text);
    }
    // Seconds to make the page on the log of the Audit record; the page must hold the newest
    // kept rows.
    double Fill(LPCSTR log, long lines) {
        CRegComponent audit("Audit", IDS_AGENT_ROOT, FALSE);
        audit.SetName("Audit Log");
        audit.SetPath(dir.Path());
        audit.SetComponent(log);
        audit.SetStringProperty("LogFile", log);
        EXPECT_TRUE(audit.Save());
        const auto start = std::chrono::steady_clock::now();
        auto* page = new CLog(&m_top, CTime::GetCurrentTime());
        EXPECT_TRUE(page->CreatePage());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(page->GetGrid().GetRowCount(), kKept) << log;
        EXPECT_EQ(page->GetGrid().GetCellText(5, kKept), "event " + std::to_string(lines)) << log;
        page->DestroyWindow();
        return seconds;
    }
};

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

TEST_F(LogPageBench, FillFrom20000And40000Lines) {
    WriteLog("small.log", 20000);
    WriteLog("large.log", 40000);
    Fill("small.log", 20000);  // warms the allocator and the file cache up
    std::vector<double> small, large;
    for (int turn = 0; turn < kTurns && !HasFailure(); ++turn) {
        small.push_back(Fill("small.log", 20000));
        large.push_back(Fill("large.log", 40000));
    }
    if (HasFailure()) return;
    const double a = Median(small), b = Median(large);
    std::printf("log page, 20,000 lines: %.3f s; 40,000 lines: %.3f s (medians of %d turns)\n", a,
                b, kTurns);
    std::printf("ratio log page 40,000 / 20,000 lines: %.2f (linear: 2)\n", b / a);
}

}  // namespace

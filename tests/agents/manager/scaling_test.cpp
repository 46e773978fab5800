// Making the Log page (reading the whole audit log into its grid, then the trim) costs time
// linear in the log: a 40,000-line log takes about twice the time of a 20,000-line one,
// measured in one run.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/manager/gridres.h"
#include "agents/manager/logpage.h"
#include "agents/manager/logsheet.h"
#include "agents/manager/zelmgrapp.h"
#include "gridhost.h"

namespace {

class ScalingTest : public ManagerGridTest {
  protected:
    void WriteLog(const CString& path, long lines) {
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
        WriteBytes(path, text);
    }
    void SetUp() override {
        ManagerGridTest::SetUp();
        CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT, FALSE);
        mgr.SetName("Wispen Manager");
        mgr.SetPath(dir.Path());
        mgr.SetComponent("zelmgr.exe");
        mgr.SetIntValue("logtotmsg", 1000);
        ASSERT_TRUE(mgr.Save());
    }
    void TearDown() override {
        DeleteTree(CZelMgrApp::AgentRoot());
        ManagerGridTest::TearDown();
    }
    // The page made: the whole log of the Audit record read into its grid, trimmed and saved.
    double Fill(LPCSTR log, long lines) {
        CRegComponent audit("Audit", IDS_AGENT_ROOT, FALSE);
        audit.SetName("Audit Log");
        audit.SetPath(dir.Path());
        audit.SetComponent(log);
        audit.SetStringProperty("LogFile", log);
        EXPECT_TRUE(audit.Save());
        auto start = std::chrono::steady_clock::now();
        auto* page = new CLog(&m_top, CTime::GetCurrentTime());
        EXPECT_TRUE(page->CreatePage());
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(page->GetGrid().GetRowCount(), 1000);
        EXPECT_EQ(page->GetGrid().GetCellText(5, 1000), "event " + std::to_string(lines));
        page->DestroyWindow();
        return seconds;
    }
};

TEST_F(ScalingTest, ScalingLogPageFillFrom20000And40000Lines) {
    WriteLog(dir / "small.log", 20000);
    WriteLog(dir / "large.log", 40000);
    const char *small = "small.log", *large = "large.log";
    Fill(small, 20000);  // warms the allocator and the file cache up
    // The median of three runs of each size, the sizes taking turns.
    std::vector<double> a, b;
    for (int run = 0; run < 3; ++run) {
        a.push_back(Fill(small, 20000));
        b.push_back(Fill(large, 40000));
    }
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_LE(b[1] / a[1], 2.5) << "median times " << a[1] << " s and " << b[1] << " s";
}

}  // namespace

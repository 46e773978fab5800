// Filling the Log page's grid from the audit log and trimming it costs time linear in the log:
// a 40,000-line log takes about twice the time of a 20,000-line one, measured in one run.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "agents/common/regcomponent.h"
#include "agents/manager/auditdata.h"
#include "agents/manager/gridres.h"
#include "agents/manager/logsheet.h"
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
    // The page's start: the whole log read into a fresh grid, then trimmed and saved.
    double Fill(const CString& log, long lines) {
        CLogSheet sheet;
        Host(IDD_LOG_PAGE, sheet, IDC_LOG_GRID);
        CRegComponent mgr("AgentMgr", "Software\\Unused", FALSE);
        mgr.SetIntValue("logtotmsg", 1000);
        auto start = std::chrono::steady_clock::now();
        CAuditData audit(log);
        long added = sheet.ReadNewEntries(audit);
        sheet.TrimAndSave(mgr, "scaling.log");
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(added, lines);
        EXPECT_EQ(sheet.GetRowCount(), 1000);
        Destroy();
        return seconds;
    }
};

TEST_F(ScalingTest, ScalingLogPageFillFrom20000And40000Lines) {
    CString small = dir / "small.log", large = dir / "large.log";
    WriteLog(small, 20000);
    WriteLog(large, 40000);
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

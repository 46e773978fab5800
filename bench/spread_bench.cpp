// How the spreadsheet grid's row work grows: rows added one by one and all but the newest 100
// deleted from the top, as the manager's log grid does, at two sizes in turns, on the sheet
// alone and through the window's numbered properties; linear work takes about twice the time
// for twice the rows, quadratic about four times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "platform/spread/spreadsheet.h"

namespace {

const char kEntry[] = "09/03/96\t10:00:00\tEngine\tInfo\tagent done\tid\tname\tfrom\torigin";
const long kKept = 100;
const int kTurns = 5;

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// A count with thousands separators: 20,000.
std::string Count(long n) {
    std::string digits = std::to_string(n);
    for (int at = (int)digits.size() - 3; at > 0; at -= 3) digits.insert((size_t)at, ",");
    return digits;
}

// The medians of the two sizes measured in turns, printed with their ratio.
void Compare(const char* what, const std::function<double(long)>& measure, long small, long large) {
    measure(small / 5);  // warms the allocator up
    std::vector<double> a, b;
    for (int turn = 0; turn < kTurns && !::testing::Test::HasFailure(); ++turn) {
        a.push_back(measure(small));
        b.push_back(measure(large));
    }
    if (::testing::Test::HasFailure()) return;
    const double sa = Median(a), sb = Median(b);
    std::printf("%s, %s rows: %.3f s; %s rows: %.3f s (medians of %d turns)\n", what,
                Count(small).c_str(), sa, Count(large).c_str(), sb, kTurns);
    std::printf("ratio %s %s / %s rows: %.2f (linear: 2)\n", what, Count(large).c_str(),
                Count(small).c_str(), sb / sa);
}

double SheetFillAndTrim(long n) {
    SpreadSheet s;
    const double seconds = Seconds([&] {
        s.SetMaxCols(9);
        s.SetMaxRows(0);
        for (long i = 1; i <= n; ++i) {
            const long row = s.DataRowCount() + 1;
            s.SetMaxRows(row);
            s.SetRangeText(SpreadSheet::Range{1, row, 9, row}, kEntry);
            s.SetRowData(row, row);
        }
        for (long i = 0; i < n - kKept; ++i) s.DeleteRow(1);
    });
    EXPECT_EQ(s.DataRowCount(), kKept) << n;
    EXPECT_EQ(s.RowData(1), n - kKept + 1) << n;
    return seconds;
}

TEST(SpreadSheetBench, FillAndTrim) { Compare("spread sheet", SheetFillAndTrim, 50000, 100000); }

class SpreadWindowBench : public GridTest {
  protected:
    // Adds n rows as the log page does (redraw off) and trims all but the newest from the top.
    double FillAndTrim(long n) {
        Set(SPP_MAXROWS, 0);
        events.clear();
        const double seconds = Seconds([&] {
            Set(SPP_REDRAW, 0);
            for (long i = 1; i <= n; ++i) AddRow(kEntry);
            Set(SPP_REDRAW, 1);
            Set(SPP_ROW, 1);
            for (long i = 0; i < n - kKept; ++i) Act(SPA_DELETEROW);
        });
        EXPECT_EQ(N(SPP_DATAROWS), kKept) << n;
        EXPECT_EQ(_SpreadGetRowItemData(grid, 1), n - kKept + 1) << n;
        return seconds;
    }
};

TEST_F(SpreadWindowBench, FillAndTrim) {
    Columns({"Date", "Time", "Source", "Type", "Message", "Agent ID", "Agent", "From", "Origin"});
    Compare(
        "spread window", [this](long n) { return FillAndTrim(n); }, 10000, 20000);
}

}  // namespace

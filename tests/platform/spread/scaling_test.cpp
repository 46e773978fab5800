// Adding rows one by one and deleting many rows cost time linear in the rows: the log grid's
// fill and trim at two sizes in one run, on the sheet alone and through the window's numbered
// properties; the larger size takes about twice the time of the smaller.
#include <algorithm>
#include <chrono>
#include <functional>

#include "grid_fixture.h"

namespace {

const char kEntry[] = "09/03/96\t10:00:00\tEngine\tInfo\tagent done\tid\tname\tfrom\torigin";

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The median over three runs of time(large) / time(small); linear work gives about 2,
// quadratic work about 4.
double MedianRatio(const std::function<double(long)>& measure, long small, long large) {
    measure(small / 5);  // warms the allocator up
    std::vector<double> ratios;
    for (int run = 0; run < 3; ++run) {
        const double a = measure(small), b = measure(large);
        ratios.push_back(b / a);
    }
    std::sort(ratios.begin(), ratios.end());
    return ratios[1];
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
        for (long i = 0; i < n - 100; ++i) s.DeleteRow(1);
    });
    EXPECT_EQ(s.DataRowCount(), 100);
    EXPECT_EQ(s.RowData(1), n - 99);
    return seconds;
}

TEST(SpreadScalingSheet, AppendsAndDeletesGrowLinearly) {
    EXPECT_LT(MedianRatio(SheetFillAndTrim, 50000, 100000), 3.0)
        << "median time ratio of 100,000 to 50,000 rows";
}

class SpreadScaling : public GridTest {
  protected:
    // Adds n rows as the log page does (redraw off) and trims all but 100 from the top.
    double FillAndTrim(long n) {
        Set(SPP_MAXROWS, 0);
        const double seconds = Seconds([&] {
            Set(SPP_REDRAW, 0);
            for (long i = 1; i <= n; ++i) AddRow(kEntry);
            Set(SPP_REDRAW, 1);
            Set(SPP_ROW, 1);
            for (long i = 0; i < n - 100; ++i) Act(SPA_DELETEROW);
        });
        EXPECT_EQ(N(SPP_DATAROWS), 100);
        EXPECT_EQ(_SpreadGetRowItemData(grid, 1), n - 99);
        return seconds;
    }
};

TEST_F(SpreadScaling, AppendsAndDeletesGrowLinearly) {
    Columns({"Date", "Time", "Source", "Type", "Message", "Agent ID", "Agent", "From", "Origin"});
    EXPECT_LT(MedianRatio([this](long n) { return FillAndTrim(n); }, 10000, 20000), 3.0)
        << "median time ratio of 20,000 to 10,000 rows";
}

}  // namespace

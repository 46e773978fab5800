// Sorting a range of the sheet's rows by up to three keys: numbers before texts (by value),
// texts without regard to case, blank cells last in either order; equal rows keep their order.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/spread/spreadsheet.h"

namespace {

struct KeyValue {
    int kind;  // 0 number, 1 text, 2 blank
    double number;
    std::string folded;
};

KeyValue ValueOf(const std::string& text) {
    KeyValue v{2, 0, std::string()};
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return v;
    const char* start = text.c_str() + first;
    char* end = nullptr;
    // Decimal numbers only: strtod alone would also take hexadecimal, "inf" and "nan".
    const bool decimal = text.find_first_not_of("0123456789+-.eE ") == std::string::npos;
    v.number = decimal ? strtod(start, &end) : 0;
    if (decimal && end != start && (isdigit((unsigned char)end[-1]) || end[-1] == '.')) {
        while (*end == ' ') ++end;
        if (*end == '\0') {
            v.kind = 0;
            return v;
        }
    }
    v.kind = 1;
    v.folded.reserve(text.size());
    for (char ch : text) v.folded += (char)tolower((unsigned char)ch);
    return v;
}

// Negative when a goes first, for one key; blanks go last whatever the order.
int Compare(const KeyValue& a, const KeyValue& b, bool descending) {
    if (a.kind == 2 || b.kind == 2) return (a.kind == 2) - (b.kind == 2);
    int c = a.kind != b.kind ? a.kind - b.kind
            : a.kind == 0    ? (a.number < b.number) ? -1 : (a.number > b.number)
                             : a.folded.compare(b.folded);
    return descending ? -c : c;
}

}  // namespace

void SpreadSheet::Sort(const Range& range) {
    const Range r =
        Resolve(std::max(1L, range.col1), std::max(1L, range.row1), range.col2, range.row2);
    // Rows after the last one stored are blank and stay at the end.
    const long last = std::min(r.row2, (long)rows_.size());
    if (r.Empty() || last - r.row1 < 1) return;
    std::vector<SortKey> used;
    for (const SortKey& key : keys)
        if ((key.order == 1 || key.order == 2) && key.col >= 0 && key.col <= max_cols_)
            used.push_back(key);
    if (used.empty()) return;
    const size_t n = (size_t)(last - r.row1 + 1);
    std::vector<std::vector<KeyValue>> values(n);
    for (size_t i = 0; i < n; ++i)
        for (const SortKey& key : used) values[i].push_back(ValueOf(Text(key.col, r.row1 + i)));
    std::vector<long> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = (long)i;
    std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
        for (size_t k = 0; k < used.size(); ++k) {
            int c = Compare(values[a][k], values[b][k], used[k].order == 2);
            if (c) return c < 0;
        }
        return false;
    });
    if (r.col1 <= 1 && r.col2 >= max_cols_) {
        // Whole rows, with their row headers, data and marks.
        std::vector<Row> moved;
        moved.reserve(n);
        for (long i : order) moved.push_back(std::move(rows_[r.row1 - 1 + i]));
        for (size_t i = 0; i < n; ++i) rows_[r.row1 - 1 + i] = std::move(moved[i]);
        data_rows_ = (long)rows_.size();
        TrimDataRows();
        return;
    }
    SortCells(Range{r.col1, r.row1, r.col2, last}, order);
}

void SpreadSheet::SortCells(const Range& range, const std::vector<long>& order) {
    const long width = range.col2 - range.col1 + 1;
    std::vector<Cell> cells;
    cells.reserve(order.size() * width);
    for (long i : order)
        for (long c = range.col1; c <= range.col2; ++c) {
            const Cell* cell = CellAt(c, range.row1 + i);
            cells.push_back(cell ? *cell : Cell());
        }
    size_t at = 0;
    for (size_t i = 0; i < order.size(); ++i)
        for (long c = range.col1; c <= range.col2; ++c)
            PutCell(c, range.row1 + (long)i, std::move(cells[at++]));
}

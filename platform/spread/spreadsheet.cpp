// The grid's sheet: cells, columns, colours, row data, the active cell, rows inserted, deleted,
// moved and copied, and block text.
#include "platform/spread/spreadsheet.h"

#include <algorithm>

namespace {
// Stores the sheet sparsely: headers_ and cols_ have an entry for each column, while rows_ grows
// only as far as the last row that was given something. Reads go through CellAt, which returns
// null for what is not stored. Writes of whole cells go through PutCell, which keeps the row's
// filled count and, through Refilled and TrimDataRows, data_rows_ in step; colouring uses EditCell
// directly because it leaves the text alone. Code that drops or shifts rows has to correct marked_
// and data_rows_ itself.
const std::string kEmpty;

long Clamp(long value, long low, long high) { return std::max(low, std::min(value, high)); }
}  // namespace

SpreadSheet::SpreadSheet() { cols_[0].width = 0; }

// ---- size

void SpreadSheet::SetMaxCols(long cols) {
    cols = Clamp(cols, 0, kMaxColsLimit);
    if (cols < max_cols_) {
        for (long r = 1; r <= (long)rows_.size(); ++r) {
            Row& row = rows_[r - 1];
            if ((long)row.cells.size() <= cols + 1) continue;
            // Takes the texts about to be cut out of the row's count. Going from 8 columns to 5
            // drops cells 6 to 8 and keeps 0 to 5.
            for (size_t c = cols + 1; c < row.cells.size(); ++c)
                if (!row.cells[c].text.empty()) --row.filled;
            row.cells.resize(cols + 1);
        }
        // The last row with text may have lost it, so the search restarts from the last stored
        // row.
        data_rows_ = (long)rows_.size();
        TrimDataRows();
    }
    max_cols_ = cols;
    // One more than the column count, for column 0; CellAt and Col index these after checking
    // against max_cols_ only.
    headers_.resize(cols + 1);
    cols_.resize(cols + 1);
    active_col_ = std::min(active_col_, cols);
    if (selected_) {
        // A block wholly past the new edge is dropped: columns 6 to 8 cut to 5 give col2 5 below
        // col1 6, which is empty.
        selection_.col2 = std::min(selection_.col2, cols);
        selected_ = !selection_.Empty();
    }
}

void SpreadSheet::SetMaxRows(long rows) {
    rows = Clamp(rows, 0, kMaxRowsLimit);
    // Rows go one at a time so that marked_ loses the marks they carried. Raising the limit stores
    // nothing.
    while ((long)rows_.size() > rows) {
        if (rows_.back().marked) --marked_;
        rows_.pop_back();
    }
    max_rows_ = rows;
    TrimDataRows();
    active_row_ = std::min(active_row_, rows);
    if (selected_) {
        selection_.row2 = std::min(selection_.row2, rows);
        selected_ = !selection_.Empty();
    }
}

// ---- cells

const SpreadSheet::Cell* SpreadSheet::CellAt(long col, long row) const {
    if (!Valid(col, row)) return nullptr;
    if (row == 0) return &headers_[col];
    if (row > (long)rows_.size()) return nullptr;
    const Row& r = rows_[row - 1];
    return col < (long)r.cells.size() ? &r.cells[col] : nullptr;
}

// Needs a row of 1 or more, within max_rows_, which the callers check. The rows before it get
// stored too: touching row 1000 of an empty sheet creates 1000 rows.
SpreadSheet::Row& SpreadSheet::EditRow(long row) {
    while ((long)rows_.size() < row) rows_.emplace_back();
    return rows_[row - 1];
}

SpreadSheet::Cell* SpreadSheet::EditCell(long col, long row) {
    if (!Valid(col, row)) return nullptr;
    if (row == 0) return &headers_[col];
    Row& r = EditRow(row);
    // Growing the vector can move its cells, so a cell pointer taken earlier from this row is no
    // longer valid.
    if ((long)r.cells.size() <= col) r.cells.resize(col + 1);
    return &r.cells[col];
}

const std::string& SpreadSheet::Text(long col, long row) const {
    const Cell* cell = CellAt(col, row);
    return cell ? cell->text : kEmpty;
}

void SpreadSheet::PutCell(long col, long row, Cell&& cell) {
    if (!Valid(col, row)) return;
    const bool plain = cell.text.empty() && cell.back == kNoColour && cell.fore == kNoColour;
    if (row > 0 && plain && !CellAt(col, row)) return;  // already so; keeps the row unstored
    Cell* target = EditCell(col, row);
    const bool had = !target->text.empty();
    *target = std::move(cell);
    // Only a change between blank and filled counts; replacing one text with another does not.
    // Headers are left out of filled.
    if (row > 0 && col > 0 && had != !target->text.empty()) {
        rows_[row - 1].filled += had ? -1 : 1;
        Refilled(row);
    }
}

void SpreadSheet::SetText(long col, long row, const std::string& text) {
    const Cell* old = CellAt(col, row);
    // Starts from a copy of the old cell so that the new text keeps its colours.
    Cell cell = old ? *old : Cell();
    cell.text = text;
    PutCell(col, row, std::move(cell));
}

// With data_rows_ at 4, text put in row 9 raises it to 9, and blanking row 9 walks it back to the
// nearest filled row. Blanking a row above the last one changes nothing.
void SpreadSheet::Refilled(long row) {
    if (rows_[row - 1].filled > 0)
        data_rows_ = std::max(data_rows_, row);
    else if (row == data_rows_)
        TrimDataRows();
}

// Can only lower data_rows_, so callers whose last text may lie further down raise it first. The
// min keeps the index inside rows_ after rows were removed.
void SpreadSheet::TrimDataRows() {
    data_rows_ = std::min(data_rows_, (long)rows_.size());
    while (data_rows_ > 0 && rows_[data_rows_ - 1].filled == 0) --data_rows_;
}

// Headers keep their own look unless given a colour of their own; data cells fall back on the
// sheet's colour.
uint32_t SpreadSheet::Back(long col, long row) const {
    const Cell* cell = CellAt(col, row);
    if (cell && cell->back != kNoColour) return cell->back;
    return col > 0 && row > 0 ? sheet_back_ : kNoColour;
}

uint32_t SpreadSheet::Fore(long col, long row) const {
    const Cell* cell = CellAt(col, row);
    if (cell && cell->fore != kNoColour) return cell->fore;
    return col > 0 && row > 0 ? sheet_fore_ : kNoColour;
}

void SpreadSheet::SetBack(const Range& range, uint32_t colour) {
    SetRangeColour(range, colour, true);
}
void SpreadSheet::SetFore(const Range& range, uint32_t colour) {
    SetRangeColour(range, colour, false);
}

void SpreadSheet::SetRangeColour(const Range& range, uint32_t colour, bool back) {
    const Range r{Clamp(range.col1, 0, max_cols_), Clamp(range.row1, 0, max_rows_),
                  Clamp(range.col2, 0, max_cols_), Clamp(range.row2, 0, max_rows_)};
    if (r.Empty()) return;
    auto set = [&](long c, long row) {
        Cell* cell = EditCell(c, row);
        (back ? cell->back : cell->fore) = colour;
    };
    // The headers in the range: row 0 and column 0.
    if (r.row1 == 0)
        for (long c = r.col1; c <= r.col2; ++c) set(c, 0);
    // Starts at row 1 because the loop for row 0 has already coloured the corner cell.
    if (r.col1 == 0)
        for (long row = std::max(1L, r.row1); row <= r.row2; ++row) set(0, row);
    const long c1 = std::max(1L, r.col1), r1 = std::max(1L, r.row1);
    if (c1 == 1 && r1 == 1 && r.col2 == max_cols_ && r.row2 == max_rows_) {
        // The whole sheet: its own colour, which rows added later take too.
        (back ? sheet_back_ : sheet_fore_) = colour;
        // A cell's own colour wins in Back and Fore, so it is wiped to let the new sheet colour
        // show. Column 0 is skipped, as row headers do not fall back on the sheet's colour.
        for (Row& row : rows_)
            for (size_t c = 1; c < row.cells.size(); ++c)
                (back ? row.cells[c].back : row.cells[c].fore) = kNoColour;
        return;
    }
    // A smaller range is coloured cell by cell, which stores its rows even if they are blank.
    for (long row = r1; row <= r.row2; ++row)
        for (long c = c1; c <= r.col2; ++c) set(c, row);
}

// ---- columns and rows

const SpreadSheet::Column& SpreadSheet::Col(long col) const {
    static const Column none;
    return col >= 0 && col <= max_cols_ ? cols_[col] : none;
}

SpreadSheet::Column& SpreadSheet::EditCol(long col) {
    static Column scratch;
    if (col >= 0 && col <= max_cols_) return cols_[col];
    // Clears what the last caller wrote, so that each invalid column starts from the defaults and
    // its settings are lost.
    scratch = Column();
    return scratch;
}

long SpreadSheet::RowData(long row) const {
    return row >= 1 && row <= (long)rows_.size() ? rows_[row - 1].data : 0;
}

void SpreadSheet::SetRowData(long row, long data) {
    // An unstored row already reads 0, so writing 0 there need not create it.
    if (row < 1 || row > max_rows_ || (data == 0 && row > (long)rows_.size())) return;
    EditRow(row).data = data;
}

// ---- the current cell, the block and the active cell

SpreadSheet::Range SpreadSheet::Resolve(long c1, long r1, long c2, long r2) const {
    auto axis = [](long a, long b, long last, long* lo, long* hi) {
        // Tested before b, so CurrentCell, which passes the same number twice, also gets the whole
        // axis. With last 0 the result is 1 to 0, an empty range.
        if (a == -1) {
            *lo = 1;
            *hi = last;
            return;
        }
        // Must come before min and max, which would take -1 for a low corner. With last 8, corners
        // 3 and -1 give 3 to 8, and 5 and 2 give 2 to 5.
        if (b == -1) b = last;
        *lo = Clamp(std::min(a, b), 0, last);
        *hi = Clamp(std::max(a, b), 0, last);
    };
    Range r;
    axis(c1, c2, max_cols_, &r.col1, &r.col2);
    axis(r1, r2, max_rows_, &r.row1, &r.row2);
    return r;
}

void SpreadSheet::SetActive(long c, long r) {
    active_col_ = Clamp(c, 0, max_cols_);
    active_row_ = Clamp(r, 0, max_rows_);
}

// ---- rows and blocks

void SpreadSheet::InsertRow(long row) {
    if (row < 1 || row > max_rows_ || row > (long)rows_.size()) return;  // empty rows below
    rows_.insert(rows_.begin() + (row - 1), Row());
    if (row <= data_rows_) ++data_rows_;
    // Happens only when the rows were stored up to the limit: with 20 allowed, the 21st goes,
    // along with its mark and data.
    if ((long)rows_.size() > max_rows_) {
        if (rows_.back().marked) --marked_;
        rows_.pop_back();
        TrimDataRows();
    }
}

void SpreadSheet::DeleteRow(long row) {
    if (row < 1 || row > (long)rows_.size()) return;
    if (rows_[row - 1].marked) --marked_;
    rows_.erase(rows_.begin() + (row - 1));
    // With text in rows 3 and 7, deleting row 7 lowers data_rows_ to 6 and the trim takes it on to
    // 3.
    if (row <= data_rows_) {
        --data_rows_;
        TrimDataRows();
    }
}

void SpreadSheet::Transfer(const Range& from, long to_col, long to_row, bool move) {
    const Range r = Resolve(from.col1, from.row1, from.col2, from.row2);
    if (r.Empty()) return;
    const long width = r.col2 - r.col1 + 1;
    // The whole block is read, and on a move cleared, before anything is written. Otherwise an
    // overlapping destination would be read after being replaced, or cleared after being filled.
    // Row data and marks stay where they are.
    std::vector<Cell> cells;
    cells.reserve((size_t)width * (r.row2 - r.row1 + 1));
    for (long row = r.row1; row <= r.row2; ++row)
        for (long c = r.col1; c <= r.col2; ++c) {
            const Cell* cell = CellAt(c, row);
            cells.push_back(cell ? *cell : Cell());
            if (move) PutCell(c, row, Cell());
        }
    size_t i = 0;
    // PutCell ignores places outside the sheet, so the part of a block moved over the edge is
    // lost.
    for (long row = r.row1; row <= r.row2; ++row)
        for (long c = r.col1; c <= r.col2; ++c, ++i)
            PutCell(to_col + (c - r.col1), to_row + (row - r.row1), std::move(cells[i]));
}

void SpreadSheet::MoveBlock(const Range& from, long to_col, long to_row) {
    Transfer(from, to_col, to_row, true);
}
void SpreadSheet::CopyBlock(const Range& from, long to_col, long to_row) {
    Transfer(from, to_col, to_row, false);
}

std::string SpreadSheet::RangeText(const Range& range) const {
    std::string out;
    for (long row = range.row1; row <= range.row2; ++row) {
        if (row > range.row1) out += "\r\n";
        for (long c = range.col1; c <= range.col2; ++c) {
            if (c > range.col1) out += '\t';
            out += Text(c, row);
        }
    }
    return out;
}

void SpreadSheet::SetRangeText(const Range& range, const std::string& text) {
    // Lines fill rows and fields fill columns until either runs out. A row with too few fields
    // leaves its remaining cells as they were, and an empty text still blanks the first cell.
    if (range.Empty()) return;
    const long fields = range.col2 - range.col1 + 1;
    size_t at = 0;
    for (long row = range.row1; row <= range.row2 && at <= text.size(); ++row) {
        size_t end = text.find_first_of("\r\n", at);
        const bool last = end == std::string::npos;
        if (last) end = text.size();
        const std::string line = text.substr(at, end - at);
        size_t start = 0;
        for (long f = 0; f < fields; ++f) {
            size_t tab = f + 1 < fields ? line.find('\t', start) : std::string::npos;
            SetText(range.col1 + f, row,
                    line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        if (last) break;
        // CR LF counts as one line end, and so does a CR or LF alone.
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (at == text.size()) break;  // a line end closes the last line
    }
}

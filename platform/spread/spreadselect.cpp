// The sheet's selection: a block of cells (modes 0 and 2), one row's block (mode 3) or marked
// rows (modes 4 and 5).
#include <algorithm>

#include "platform/spread/spreadsheet.h"

// Keeps the selection in two forms: one block in selection_, which counts while selected_ is true,
// or a marked flag on stored rows, with marked_ holding their number. SelectBlock fills the form
// that suits the mode, while Selected and SelectionText look at both. Changing the mode clears
// both forms.
void SpreadSheet::SetSelectionMode(int mode) {
    if (mode != kCells && mode != kBlock && mode != kOneRow && mode != kMarkRows &&
        mode != kExtendRows)
        return;
    if (mode != mode_) ClearSelection();
    mode_ = mode;
}

void SpreadSheet::ClearSelection() {
    selected_ = false;
    if (marked_ == 0) return;
    for (Row& row : rows_) row.marked = false;
    marked_ = 0;
}

void SpreadSheet::SelectBlock(const Range& range) {
    // Lifts the first corner out of the headers: (0, 0) to (3, 5) selects columns 1 to 3 of rows 1
    // to 5.
    const Range r =
        Resolve(std::max(1L, range.col1), std::max(1L, range.row1), range.col2, range.row2);
    // With no columns or rows, Resolve clamps the 1 back to 0, which Empty alone would let
    // through.
    if (r.Empty() || r.row1 < 1 || r.col1 < 1) return;
    if (MarksRows()) {
        for (long row = r.row1; row <= r.row2; ++row) SetMarked(row, true);
        return;
    }
    selection_ = mode_ == kOneRow ? Range{1, r.row1, max_cols_, r.row1} : r;
    selected_ = !selection_.Empty();
}

bool SpreadSheet::Marked(long row) const {
    return row >= 1 && row <= (long)rows_.size() && rows_[row - 1].marked;
}

void SpreadSheet::SetMarked(long row, bool on) {
    // Setting a mark twice must not count twice, or marked_ would no longer match the flags.
    if (row < 1 || row > max_rows_ || Marked(row) == on) return;
    EditRow(row).marked = on;
    marked_ += on ? 1 : -1;
}

bool SpreadSheet::Selected(long c, long row) const {
    if (c < 1 || row < 1) return false;
    return (selected_ && selection_.Holds(c, row)) || Marked(row);
}

std::string SpreadSheet::SelectionText() const {
    if (selected_) return RangeText(selection_);
    std::string out;
    for (long row = 1; marked_ > 0 && row <= (long)rows_.size(); ++row) {
        if (!rows_[row - 1].marked) continue;
        if (!out.empty()) out += "\r\n";
        out += RangeText(Range{1, row, max_cols_, row});
    }
    return out;
}

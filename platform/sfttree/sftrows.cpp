// The tree's row model: rows with their levels, expanding and collapsing, what is shown, and
// the selection.
#include "platform/sfttree/sftrows.h"

#include <algorithm>

// Keeps the tree as one flat vector where levels alone make the structure: a row's descendants are
// the unbroken run of deeper rows after it, so parents and subtrees are found by scanning.
// Expanding only sets flags, and the list of shown rows is worked out from them afresh at each
// request. The caret and the selection anchor are plain indices, so inserting and deleting must
// shift them together with the rows.
int SftRows::Add(const std::string& text) {
    Row row;
    row.text = text;
    rows_.push_back(row);
    return Count() - 1;
}

// The new row starts at level 0, so inside a subtree it cuts off the deeper rows after it until
// SetLevel is called. A caret or anchor of -1 is left alone, since index is at least 0 by then.
int SftRows::Insert(int index, const std::string& text) {
    if (index < 0 || index >= Count()) return Add(text);
    Row row;
    row.text = text;
    rows_.insert(rows_.begin() + index, row);
    if (caret_ >= index) ++caret_;
    if (anchor_ >= index) ++anchor_;
    return index;
}

bool SftRows::SetText(int index, const std::string& text) {
    if (!Valid(index)) return false;
    rows_[index].text = text;
    return true;
}

// Called after an erase to keep caret and anchor on their rows: with first 2 and count 3, index 6
// becomes 3, index 4 becomes -1 and index 1 stays.
void SftRows::Removed(int first, int count) {
    auto fix = [&](int& i) {
        if (i >= first + count)
            i -= count;
        else if (i >= first)
            i = -1;
    };
    fix(caret_);
    fix(anchor_);
}

bool SftRows::Delete(int index) {
    if (!Valid(index)) return false;
    // An expanded row goes alone; its children stay and fall under the nearest shallower row
    // before them.
    int last = rows_[index].expanded ? index : LastDescendant(index);
    int count = last - index + 1;
    rows_.erase(rows_.begin() + index, rows_.begin() + last + 1);
    Removed(index, count);
    return true;
}

void SftRows::Clear() {
    rows_.clear();
    caret_ = anchor_ = -1;
}

bool SftRows::SetLevel(int index, int level) {
    if (!Valid(index) || level < 0) return false;
    rows_[index].level = level;
    return true;
}

bool SftRows::SetPicture(int index, void* picture) {
    if (!Valid(index)) return false;
    rows_[index].picture = picture;
    return true;
}

bool SftRows::HasChildren(int index) const {
    return Valid(index) && index + 1 < Count() && rows_[index + 1].level > rows_[index].level;
}

int SftRows::Parent(int index) const {
    if (!Valid(index)) return -1;
    for (int i = index - 1; i >= 0; --i)
        if (rows_[i].level < rows_[index].level) return i;
    return -1;
}

int SftRows::LastDescendant(int index) const {
    int i = index;
    while (i + 1 < Count() && rows_[i + 1].level > rows_[index].level) ++i;
    return i;
}

bool SftRows::Expand(int index, bool expand, bool all_levels) {
    if (!Valid(index)) return false;
    rows_[index].expanded = expand;
    // Collapsing one level leaves the flags below untouched; expanding one level clears them, so
    // just the next level opens.
    int last = LastDescendant(index);
    for (int i = index + 1; i <= last; ++i)
        if (all_levels)
            rows_[i].expanded = expand;
        else if (expand)
            rows_[i].expanded = false;
    return true;
}

bool SftRows::IsShown(int index) const {
    if (!Valid(index)) return false;
    for (int p = Parent(index); p >= 0; p = Parent(p))
        if (!rows_[p].expanded) return false;
    return true;
}

bool SftRows::MakeShown(int index) {
    if (!Valid(index)) return false;
    for (int p = Parent(index); p >= 0; p = Parent(p)) rows_[p].expanded = true;
    return true;
}

std::vector<int> SftRows::ShownRows() const {
    std::vector<int> shown;
    int hide_deeper = -1;  // rows deeper than this level are hidden
    for (int i = 0; i < Count(); ++i) {
        // With levels 0, 1, 2, 1 and only row 0 expanded, row 1 sets the limit to 1, row 2 is
        // skipped, and row 3 lifts the limit because it is no deeper.
        if (hide_deeper >= 0 && rows_[i].level > hide_deeper) continue;
        hide_deeper = -1;
        shown.push_back(i);
        if (!rows_[i].expanded) hide_deeper = rows_[i].level;
    }
    return shown;
}

int SftRows::ShownPlace(int index) const {
    std::vector<int> shown = ShownRows();
    auto it = std::find(shown.begin(), shown.end(), index);
    return it == shown.end() ? -1 : (int)(it - shown.begin());
}

void SftRows::Select(int index, bool on) {
    if (index == -1) {
        for (Row& r : rows_) r.selected = on;
    } else if (Valid(index)) {
        rows_[index].selected = on;
    }
}

int SftRows::SelectedCount() const {
    return (int)std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.selected; });
}

std::vector<int> SftRows::Selected() const {
    std::vector<int> out;
    for (int i = 0; i < Count(); ++i)
        if (rows_[i].selected) out.push_back(i);
    return out;
}

void SftRows::Click(int index, bool ctrl, bool shift, bool multiple) {
    if (!Valid(index)) return;
    caret_ = index;
    // A Shift click without a valid anchor counts as a plain click, which also sets the anchor for
    // the next range.
    if (!multiple || (!ctrl && !shift) || (shift && !Valid(anchor_))) {
        Select(-1, false);
        rows_[index].selected = true;
        anchor_ = index;
        return;
    }
    if (!shift) {
        rows_[index].selected = !rows_[index].selected;
        anchor_ = index;
        return;
    }
    // The anchor stays put here, so further Shift clicks stretch or shrink the range from the same
    // row.
    if (!ctrl) Select(-1, false);
    std::vector<int> shown = ShownRows();
    int a = ShownPlace(anchor_), b = ShownPlace(index);
    // A hidden anchor has no place among the shown rows, so the range shrinks to the clicked row.
    if (a < 0) a = b;
    for (int p = std::min(a, b); p <= std::max(a, b); ++p) rows_[shown[p]].selected = true;
}

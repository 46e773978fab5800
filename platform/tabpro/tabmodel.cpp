// The tab strip's model: tabs and settings, and the geometry of rows, tabs, page and contents.
#include "platform/tabpro/tabmodel.h"

#include <algorithm>

// Computes where the rows, tabs, pictures and captions of a tab strip go, from measured metrics
// and a strip size. The setters check a value before storing it and return false with the state
// unchanged when they refuse it; the caption, picture and id setters act on the tab last chosen
// through Address. The geometry builds up in layers: TabsPerRow leads to Rows and RowPlace,
// RowThickness and TabLength size a tab, TabRect and FrameRect turn these into boxes, and Place
// divides one tab box between picture and caption. No geometry is cached, so drawing and HitTest
// agree only when both pass the same metrics and size.
bool TabModel::SetCount(int count) {
    if (count < 0) return false;
    tabs_.resize(count);
    auto keep = [count](int& index) {
        if (index >= count) index = count - 1;
        if (index < 0 && count > 0) index = 0;
    };
    keep(addressed_);
    keep(active_);
    return true;
}

bool TabModel::Address(int index) {
    if (!Valid(index)) return false;
    addressed_ = index;
    return true;
}

bool TabModel::SetCaption(const std::string& text) {
    if (!Valid(addressed_)) return false;
    tabs_[addressed_].caption = text;
    return true;
}

bool TabModel::SetPicture(void* picture) {
    if (!Valid(addressed_)) return false;
    // Only the pointer is kept. The model never frees it, so ownership stays outside.
    tabs_[addressed_].picture = picture;
    return true;
}

bool TabModel::SetId(intptr_t id) {
    if (!Valid(addressed_)) return false;
    tabs_[addressed_].id = id;
    return true;
}

bool TabModel::SetActive(int index) {
    if (!Valid(index)) return false;
    active_ = index;
    return true;
}

bool TabModel::SetTabsPerRow(int n) {
    if (n < 0) return false;
    tabs_per_row = n;
    return true;
}

bool TabModel::SetTabHeight(int height) {
    if (height < 0) return false;
    tab_height = height;
    return true;
}

bool TabModel::SetOrientation(int value) {
    if (value != 0 && value != 1) return false;
    orientation = value;
    return true;
}

bool TabModel::SetAlignPicture(int value) {
    if (value < TAB_PICTURE_LEADING || value > TAB_PICTURE_ABOVE) return false;
    align_picture = value;
    return true;
}

bool TabModel::SetAlignTextH(int value) {
    if (value < 0 || value > 2) return false;
    align_text_h = value;
    return true;
}

bool TabModel::SetAlignTextV(int value) {
    if (value < 0 || value > 2) return false;
    align_text_v = value;
    return true;
}

bool TabModel::SetAutoSize(int value) {
    // The two codes are not the ends of a range: 1 to 4 are refused too.
    if (value != 0 && value != 5) return false;
    auto_size = value;
    return true;
}

// The caller passes the address of the offset field to change, so one check serves all four. A
// negative value leaves the field as it was.
bool TabModel::SetOffset(int* offset, int value) {
    if (value < 0) return false;
    *offset = value;
    return true;
}

int TabModel::TabsPerRow() const {
    // Rows and RowOf divide by this result, so an empty strip must not give 0.
    if (tabs_.empty()) return 1;
    return tabs_per_row > 0 ? std::min(tabs_per_row, Count()) : Count();
}

int TabModel::Rows() const {
    int per = TabsPerRow();
    // Rounds up so that a part-filled last row counts: 7 tabs at 3 per row give (7 + 2) / 3 = 3
    // rows.
    return (Count() + per - 1) / per;
}

int TabModel::RowPlace(int row) const {
    int rows = Rows();
    if (rows == 0) return 0;
    int front = Valid(active_) ? RowOf(active_) : rows - 1;
    // Rotates the rows so that the front row gets the last place, rows - 1. With 3 rows and row 0
    // in front, rows 0, 1, 2 get places 2, 0, 1. The added rows is needed because % keeps the sign
    // of a negative left side.
    return ((row - front - 1) % rows + rows) % rows;
}

int TabModel::RowThickness(const TabMetrics& m) const {
    // A picture with either side zero counts as none, and then no gap is reserved for it.
    const bool picture = m.picture_width > 0 && m.picture_height > 0;
    const bool above = picture && align_picture == TAB_PICTURE_ABOVE;
    if (!Vertical()) {
        if (tab_height > 0) return tab_height;
        int pic = picture ? m.picture_height : 0;
        return 2 * kPad + (above ? pic + kGap + m.text_height : std::max(pic, m.text_height));
    }
    int pic = picture ? m.picture_width : 0;
    // A turned caption lies with its height across the column, so the column needs text_height
    // rather than the caption's length. With a text height of 13 and a picture 16 wide beside it,
    // that is 8 + 16 = 24.
    if (Turn() != TAB_TURN_NONE)
        return 2 * kPad + (above ? pic + kGap + m.text_height : std::max(pic, m.text_height));
    // Straight captions on side tabs: the picture stands above the caption or beside it.
    if (above || !picture) return 2 * kPad + std::max(pic, m.widest_caption);
    return 2 * kPad + pic + kGap + m.widest_caption;
}

int TabModel::TabLength(const TabMetrics&, int width, int height) const {
    int along = (Vertical() ? height : width) - 2 * kLift;
    // The kLift at both ends leaves room for an active end tab to stand out. A width of 304 with 3
    // tabs gives 300 / 3 = 100 each; a division remainder stays unused at the far end. The minimum
    // of 1 keeps tabs from vanishing or turning negative in a tiny strip.
    int share = std::max(1, along / TabsPerRow());
    // A side tab keeps its height while its row fits the edge, and shares the edge when not.
    if (Vertical() && tab_height > 0) return std::min(tab_height, share);
    return share;
}

TabBox TabModel::TabRect(int index, const TabMetrics& m, int width, int height) const {
    TabBox box;
    if (!Valid(index)) return box;
    const int per = TabsPerRow();
    const int place = RowPlace(RowOf(index));
    const int column = index % per;
    const int thick = RowThickness(m);
    const int length = TabLength(m, width, height);
    if (!Vertical()) {
        box = {kLift + column * length, kLift + place * thick, kLift + (column + 1) * length,
               kLift + (place + 1) * thick};
        // The side towards the page is not moved, so the active tab still ends at its row's edge.
        // A box from 102 to 202 along the strip becomes 100 to 204, overlapping its neighbours by
        // 2.
        if (index == active_) {
            box.left -= kLift;
            box.right += kLift;
            box.top -= kLift;
        }
    } else {
        box = {kLift + place * thick, kLift + column * length, kLift + (place + 1) * thick,
               kLift + (column + 1) * length};
        if (index == active_) {
            box.top -= kLift;
            box.bottom += kLift;
            box.left -= kLift;
        }
    }
    return box;
}

TabBox TabModel::FrameRect(const TabMetrics& m, int width, int height) const {
    // The same sum as the page-side edge of the last row in TabRect, so the frame starts exactly
    // where the front row ends. The two must change together.
    int edge = kLift + Rows() * RowThickness(m);
    TabBox frame = Vertical() ? TabBox{edge, 0, width, height} : TabBox{0, edge, width, height};
    frame.right = std::max(frame.right, frame.left);
    frame.bottom = std::max(frame.bottom, frame.top);
    return frame;
}

TabBox TabModel::PageRect(const TabMetrics& m, int width, int height) const {
    TabBox page = FrameRect(m, width, height);
    page.left += kFrame;
    page.top += kFrame;
    // In a strip too small for the frame the page shrinks to zero size instead of getting a
    // negative one.
    page.right = std::max(page.left, page.right - kFrame);
    page.bottom = std::max(page.top, page.bottom - kFrame);
    return page;
}

int TabModel::HitTest(int x, int y, const TabMetrics& m, int width, int height) const {
    // Must come before the loop: the active box overlaps its neighbours, and a lower-numbered
    // neighbour would otherwise win in the shared pixels.
    if (Valid(active_) && TabRect(active_, m, width, height).Contains(x, y)) return active_;
    for (int i = 0; i < Count(); ++i)
        if (TabRect(i, m, width, height).Contains(x, y)) return i;
    return -1;
}

namespace {
// Start of an item along a space by the caption's alignment: centred, leading, trailing.
int Along(int start, int space, int item, int align) {
    switch (align) {
        case 1:
            return start;
        case 2:
            return start + space - item;
        default:
            // An item longer than its space gives a negative difference and so starts before the
            // space, running over at both ends.
            return start + (space - item) / 2;
    }
}
}  // namespace

TabContent TabModel::Place(const TabBox& tab, int picture_width, int picture_height,
                           int caption_length, int caption_height) const {
    const TabTurn turn = Turn();
    const bool turned = turn != TAB_TURN_NONE;
    // The tab's own frame: u along the caption's reading direction, v across it from the
    // glyphs' tops.
    const int U = turned ? tab.Height() : tab.Width();
    const int V = turned ? tab.Width() : tab.Height();
    const bool picture = picture_width > 0 && picture_height > 0;
    // The picture itself is not turned, only its sides are swapped: on a turned tab its screen
    // height runs along the reading direction.
    const int pu = picture ? (turned ? picture_height : picture_width) : 0;
    const int pv = picture ? (turned ? picture_width : picture_height) : 0;
    const int tu = caption_length, tv = caption_height;
    auto across = [&](int item) {
        switch (align_text_v) {
            case 1:
                return V - kPad - item;
            case 2:
                return kPad;
            default:
                return (V - item) / 2;
        }
    };
    int pic_u = 0, pic_v = (V - pv) / 2, text_u = 0, text_v = across(tv);
    const int inner = U - 2 * kPad;
    if (!picture) {
        text_u = Along(kPad, inner, tu, align_text_h);
    } else {
        switch (align_picture) {
            case TAB_PICTURE_LEADING:
                pic_u = kPad;
                // The caption is aligned in what the picture leaves free. With U = 100, a picture
                // 16 long and a caption of 40, the space starts at 23 and is 73 long, so a centred
                // caption starts at 23 + 16 = 39.
                text_u = Along(kPad + pu + kGap, inner - pu - kGap, tu, align_text_h);
                break;
            case TAB_PICTURE_TRAILING:
                pic_u = U - kPad - pu;
                text_u = Along(kPad, inner - pu - kGap, tu, align_text_h);
                break;
            case TAB_PICTURE_BEFORE:
                // Here picture, gap and caption are aligned as one group, so the picture moves
                // with the caption instead of staying at the tab's edge.
                pic_u = Along(kPad, inner, pu + kGap + tu, align_text_h);
                text_u = pic_u + pu + kGap;
                break;
            case TAB_PICTURE_AFTER:
                text_u = Along(kPad, inner, tu + kGap + pu, align_text_h);
                pic_u = text_u + tu + kGap;
                break;
            default: {  // above: picture and caption stacked across the tab
                // The vertical text alignment moves the whole stack, replacing the centred picture
                // position set above.
                int group = across(pv + kGap + tv);
                pic_v = group;
                text_v = group + pv + kGap;
                pic_u = (U - pu) / 2;
                text_u = Along(kPad, inner, tu, align_text_h);
                break;
            }
        }
    }
    auto map = [&](int u, int v, int lu, int lv) {
        switch (turn) {
            case TAB_TURN_UP:  // reads upwards, the glyphs' tops to the left
                // u grows upwards from the tab's bottom, so the item's far end becomes the box's
                // top. With bottom 100, u = 4 and lu = 40 the box runs from 56 to 96.
                return TabBox{tab.left + v, tab.bottom - u - lu, tab.left + v + lv, tab.bottom - u};
            case TAB_TURN_DOWN:  // reads downwards, the glyphs' tops to the right
                return TabBox{tab.right - v - lv, tab.top + u, tab.right - v, tab.top + u + lu};
            default:
                return TabBox{tab.left + u, tab.top + v, tab.left + u + lu, tab.top + v + lv};
        }
    };
    TabContent content;
    if (picture) content.picture = map(pic_u, pic_v, pu, pv);
    content.caption = map(text_u, text_v, tu, tv);
    return content;
}

TabBox TabModel::AutoSizeRect(int parent_width, int parent_height) const {
    TabBox box{offset_left, offset_top, parent_width - offset_right, parent_height - offset_bottom};
    // Offsets larger than the parent collapse the box to zero size at its left or top offset.
    box.right = std::max(box.right, box.left);
    box.bottom = std::max(box.bottom, box.top);
    return box;
}

// The tab strip's model: its tabs (caption, picture, identifier), the addressed and the active
// tab, its settings, and the geometry of tabs, rows and the page area for a given size. No
// window calls: the strip's window (tabpro.cpp) measures, draws and notifies.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct TabBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    bool operator==(const TabBox& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// What the window measured: the caption font's height, the widest caption and the largest
// picture (screen pixels, unturned).
struct TabMetrics {
    int text_height = 0;
    int widest_caption = 0;
    int picture_width = 0;
    int picture_height = 0;
};

// Where a tab's picture goes: at the tab's leading or trailing edge, just before or after the
// caption, or centred above it. Along the caption's reading direction on turned captions.
enum TabPictureAlign {
    TAB_PICTURE_LEADING = 0,
    TAB_PICTURE_TRAILING = 1,
    TAB_PICTURE_BEFORE = 2,
    TAB_PICTURE_AFTER = 3,
    TAB_PICTURE_ABOVE = 4,
};

// How the caption reads: straight, or turned a quarter turn reading upwards or downwards.
enum TabTurn { TAB_TURN_NONE, TAB_TURN_UP, TAB_TURN_DOWN };

// Where one tab's picture and caption go (screen pixels). The caption box is the box its
// turned or straight text covers.
struct TabContent {
    TabBox picture;  // empty without a picture
    TabBox caption;
};

class TabModel {
  public:
    struct Tab {
        std::string caption;
        void* picture = nullptr;
        intptr_t id = 0;
    };

    // Geometry constants: the active tab stands out by kLift on three sides; kPad is the room
    // round a tab's contents; the page area lies kFrame inside the page frame.
    static constexpr int kLift = 2;
    static constexpr int kPad = 4;
    static constexpr int kGap = 3;
    static constexpr int kFrame = 3;

    int Count() const { return (int)tabs_.size(); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const Tab& At(int index) const { return tabs_[index]; }

    // Grows or shrinks the list; new tabs are blank. The addressed and the active tab stay
    // where they are when they still exist, else move to the last tab (-1 with none).
    bool SetCount(int count);
    bool Address(int index);  // the tab the per-tab calls change
    int Addressed() const { return addressed_; }
    bool SetCaption(const std::string& text);
    bool SetPicture(void* picture);
    bool SetId(intptr_t id);
    intptr_t Id() const { return Valid(addressed_) ? tabs_[addressed_].id : 0; }
    bool SetActive(int index);
    int Active() const { return active_; }

    // Settings, each refused (false) outside the codes the strip knows.
    int tabs_per_row = 0;      // 0: every tab in one row
    int tab_height = 0;        // the tab's height on screen; 0: from its contents or the edge
    int orientation = 0;       // 0 tabs along the top, 1 down the left side
    bool rotate_text = false;  // captions on side tabs turned a quarter turn
    bool flip_text = false;    // turned captions read downwards instead of upwards
    int align_picture = 0;     // TabPictureAlign
    int align_text_h = 0;      // 0 centred, 1 leading edge, 2 trailing edge
    int align_text_v = 0;      // 0 centred, 1 bottom (away from the glyphs' tops), 2 top
    int auto_size = 0;         // 0 none, 5 fill the parent inside the offsets
    int offset_left = 0, offset_right = 0, offset_top = 0, offset_bottom = 0;
    bool SetTabsPerRow(int n);
    bool SetTabHeight(int height);
    bool SetOrientation(int value);
    bool SetAlignPicture(int value);
    bool SetAlignTextH(int value);
    bool SetAlignTextV(int value);
    bool SetAutoSize(int value);
    bool SetOffset(int* offset, int value);

    bool Vertical() const { return orientation == 1; }
    TabTurn Turn() const {
        return Vertical() && rotate_text ? (flip_text ? TAB_TURN_DOWN : TAB_TURN_UP)
                                         : TAB_TURN_NONE;
    }
    int TabsPerRow() const;  // at least 1 while there are tabs
    int Rows() const;
    int RowOf(int index) const { return index / TabsPerRow(); }
    // The row's place counted from the far edge: the active tab's row lies next to the page,
    // the rows behind it keep their order.
    int RowPlace(int row) const;

    // The thickness of a row across the edge (a row's height, a side column's width) and the
    // length of one tab along it, for a strip of width x height.
    int RowThickness(const TabMetrics& m) const;
    int TabLength(const TabMetrics& m, int width, int height) const;
    // The tab's box, the active one standing out; an empty box for an invalid index.
    TabBox TabRect(int index, const TabMetrics& m, int width, int height) const;
    TabBox FrameRect(const TabMetrics& m, int width, int height) const;
    TabBox PageRect(const TabMetrics& m, int width, int height) const;
    // The tab under the point, -1 for none; the active tab is on top of its neighbours.
    int HitTest(int x, int y, const TabMetrics& m, int width, int height) const;
    // The contents of a tab box: picture (width x height, unturned) and caption (its length
    // along its reading direction, and its height).
    TabContent Place(const TabBox& tab, int picture_width, int picture_height, int caption_length,
                     int caption_height) const;
    // The strip's box in its parent when it fills the parent's client area of this size.
    TabBox AutoSizeRect(int parent_width, int parent_height) const;

  private:
    std::vector<Tab> tabs_;
    int addressed_ = -1;
    int active_ = -1;
};

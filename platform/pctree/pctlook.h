// The PCTREE control's picture definitions and the geometry of its node lines: where the expand
// button, the two pictures and the text of a line lie, and which line a point falls on. No
// window calls; pictures are opaque handles here.
#pragma once
#include <map>

// Numbered pictures: each an open and a closed form, and the expand buttons with greyed forms.
class PctDefs {
  public:
    static constexpr int kLast = 32767;  // numbers travel in 16-bit fields

    // A number in use is kept: the definition takes the lowest free number above it. Returns
    // the number, or -1 without a picture, for a negative number, or when none is free.
    int DefinePicture(int wanted, void* open, void* closed);
    int DefineMicro(int wanted, void* open, void* open_grayed, void* closed, void* closed_grayed);

    void* Picture(int number, bool opened) const;  // nullptr when undefined
    bool HasMicro(int number) const { return micros_.count(number) != 0; }
    void* Micro(int number, bool opened, bool grayed) const;

  private:
    struct Pair {
        void* open;
        void* closed;
    };
    struct Button {
        Pair plain, grayed;
    };
    template <typename Map>
    static int FreeNumber(const Map& map, int wanted);

    std::map<int, Pair> pictures_;
    std::map<int, Button> micros_;
};

struct PctSlot {
    int width = 16;
    int height = 16;
    bool center = true;
};

// Left and right edges along a line, in line coordinates (before horizontal scrolling).
struct PctBoxes {
    int micro_left, micro_right;
    int picture_left[2];                // -1 for a slot the node leaves empty
    int text_left;                      // where the text starts
    int text_box_left, text_box_right;  // the text with its spaces
    int item_left, item_right;          // the pictures and the text box
};

struct PctLook {
    PctSlot slots[3];  // the node's pictures 0 and 1; 2 the expand button
    int space_before = 2;
    int space_after = 2;
    int text_height = 13;
    bool text_only_highlight = false;

    int RowHeight() const;
    int Indent() const { return slots[2].width > 0 ? slots[2].width : 16; }
    PctBoxes Layout(int level, bool picture0, bool picture1, int text_width) const;
    // The shown place of the line at client y, or -1 past the lines (top: the first place in
    // view).
    int PlaceAt(int top, int y, int shown_count) const;
    bool OnMicro(int level, int x) const;  // x in line coordinates
};

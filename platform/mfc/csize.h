// A width and height (cx, cy).
#pragma once
#include <windows.h>

// Gives the Windows SIZE constructors, a zero default and comparison without adding data, so it
// passes wherever a SIZE is expected.
class CSize : public tagSIZE {
  public:
    CSize() { cx = cy = 0; }
    CSize(int initCX, int initCY) {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE size) {
        cx = size.cx;
        cy = size.cy;
    }
    bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    bool operator!=(SIZE s) const { return !(*this == s); }
};

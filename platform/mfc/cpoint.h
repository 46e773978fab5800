// A point (x, y).
#pragma once
#include <windows.h>

// A POINT with constructors, an in-place Offset, and comparison, sum and difference that take
// plain POINT structures and leave both operands unchanged.
class CSize;

class CPoint : public tagPOINT {
  public:
    CPoint() { x = y = 0; }
    CPoint(int initX, int initY) {
        x = initX;
        y = initY;
    }
    CPoint(POINT pt) {
        x = pt.x;
        y = pt.y;
    }
    // Each half is a signed 16-bit number, as in mouse messages: 0xFFFF0005 gives x = 5 and y =
    // -1, not 65535.
    CPoint(DWORD dwPoint) {
        x = (short)LOWORD(dwPoint);
        y = (short)HIWORD(dwPoint);
    }
    void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    bool operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    bool operator!=(POINT pt) const { return !(*this == pt); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    CPoint operator-(POINT pt) const { return CPoint(x - pt.x, y - pt.y); }
};

// The LED display's window: its properties onto the model, and the seven-segment painting.
#include "platform/led/led.h"

#include "platform/led/ledmodel.h"

namespace {
const char kStateProp[] = "MtLedDisplay";
const COLORREF kBack = RGB(0, 0, 0), kLit = RGB(255, 40, 40), kUnlit = RGB(64, 0, 0);

// Null for a null window or one without the property, so callers test the result before using it.
LedModel* Of(HWND hwnd) {
    return hwnd ? reinterpret_cast<LedModel*>(GetPropA(hwnd, kStateProp)) : nullptr;
}

// The pen has the fill's colour, so the outline belongs to the shape. The old objects go back
// first because GDI does not delete a brush or pen that is still selected.
void Shape(HDC dc, COLORREF colour, const std::vector<LedPoint>& points) {
    std::vector<POINT> p;
    for (const LedPoint& q : points) p.push_back(POINT{q.x, q.y});
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
    Polygon(dc, p.data(), (int)p.size());
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

// Draws into a memory bitmap and copies it in one step, so no half-drawn display shows. BeginPaint
// and EndPaint run even for an empty client area; otherwise WM_PAINT would keep coming.
void Paint(HWND hwnd, const LedModel* m) {
    PAINTSTRUCT ps;
    HDC screen = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    if (r.right > 0 && r.bottom > 0) {
        HDC dc = CreateCompatibleDC(screen);
        // Made from the screen's context: a new memory context holds a monochrome bitmap, and one
        // compatible with it would lose the colours.
        HBITMAP bits = CreateCompatibleBitmap(screen, r.right, r.bottom);
        HGDIOBJ old = SelectObject(dc, bits);
        HBRUSH back = CreateSolidBrush(kBack);
        FillRect(dc, &r, back);
        DeleteObject(back);
        for (const LedCell& cell : m->Cells(r.right, r.bottom)) {
            if (cell.c == ':') {
                // Right and bottom are taken as exclusive, while the pen draws on the corners
                // themselves: a dot from 10 to 14 gets corners at 10 and 13.
                for (const auto& d : LedModel::ColonDots(cell))
                    Shape(dc, kLit,
                          {{d[0], d[1]}, {d[2] - 1, d[1]}, {d[2] - 1, d[3] - 1}, {d[0], d[3] - 1}});
                continue;
            }
            unsigned lit = LedModel::SegmentsOf(cell.c);
            // Bit s of the mask lights segment s; the others are still drawn, dimly. A mask of
            // 0x06 lights segments 1 and 2 and leaves five dim.
            for (int s = 0; s < 7; ++s)
                Shape(dc, lit & (1u << s) ? kLit : kUnlit, LedModel::SegmentPolygon(cell, s));
        }
        BitBlt(screen, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
        SelectObject(dc, old);
        DeleteObject(bits);
        DeleteDC(dc);
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK LedProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    LedModel* m = Of(hwnd);
    switch (msg) {
        case WM_NCCREATE:
            SetPropA(hwnd, kStateProp, new LedModel);
            break;
        case WM_NCDESTROY:
            RemovePropA(hwnd, kStateProp);
            // Fetched before the property was removed, so the pointer is still good here; later
            // messages find none.
            delete m;
            break;
        case WM_ERASEBKGND:
            // Claims the background is erased, since Paint fills the whole client area itself;
            // erasing first would flicker.
            return 1;
        case WM_PAINT:
            if (!m) break;
            Paint(hwnd, m);
            return 0;
        case WM_SIZE:
            InvalidateRect(hwnd, nullptr, FALSE);
            return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
}  // namespace

BOOL Led_Register(HINSTANCE instance) {
    WNDCLASSA existing;
    // A repeated call succeeds here, where registering the same class again would fail.
    if (GetClassInfoA(instance, LED_CLASS, &existing)) return TRUE;
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = LedProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = LED_CLASS;
    return RegisterClassA(&wc) != 0;
}

int Led_PropertyIndex(LPCSTR name) { return LedModel::IndexOf(name); }

BOOL Led_SetProperty(HWND led, int index, double value) {
    LedModel* m = Of(led);
    if (!m || !m->Set(index, value)) return FALSE;
    InvalidateRect(led, nullptr, FALSE);
    return TRUE;
}

BOOL Led_GetProperty(HWND led, int index, double* value) {
    LedModel* m = Of(led);
    return m && value && m->Get(index, value);
}

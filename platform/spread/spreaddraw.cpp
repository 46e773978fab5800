// Painting of the grid window: headers, cells with their colours, the selection, grid lines
// and the active cell.
#include "platform/spread/spreaddraw.h"

#include <algorithm>
#include <cstring>

#include "platform/spread/spreadgrid.h"

// Draws the visible part of a sheet into an off-screen bitmap and copies it to the window in one
// go. Paint first lists the visible columns, then goes down the rows drawing each cell's
// background, text and edges, and puts the active cell's mark on top at the end. Text passes
// through the label and clean-up helpers first, and colours left unset on the sheet fall back to
// system colours. The font conversion stands apart from painting, which uses the font the grid
// already holds.
LOGFONTA SpreadDraw_Font(const SpreadSheet::Font& font, int dpi) {
    LOGFONTA lf = {};
    // A negative height asks for character height without internal leading. 10 points at 96 dpi is
    // 13.33, and adding 0.5 before the cut gives 13.
    lf.lfHeight = -(LONG)(font.points * dpi / 72.0 + 0.5);
    lf.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfStrikeOut = font.strike;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    // The structure was zeroed, so stopping one short of the array keeps a long name terminated.
    strncpy(lf.lfFaceName, font.face.c_str(), LF_FACESIZE - 1);
    return lf;
}

// Each tab, carriage return and line feed becomes one space, so a cell stays on one line and the
// text keeps its length.
std::string SpreadDraw_Shown(const std::string& text) {
    std::string shown = text;
    std::replace_if(
        shown.begin(), shown.end(), [](char ch) { return ch == '\t' || ch == '\r' || ch == '\n'; },
        ' ');
    return shown;
}

// Text set on a header cell wins; otherwise rows show their number, columns their letters, and the
// corner stays blank.
std::string SpreadDraw_Label(const SpreadSheet& sheet, long col, long row) {
    const std::string& text = sheet.Text(col, row);
    if (!text.empty() || (col == 0 && row == 0)) return SpreadDraw_Shown(text);
    if (col == 0) return std::to_string(row);
    std::string letters;
    // Letters have no zero, hence the n - 1. Column 28 gives B and leaves 1, which gives A in
    // front, so AB; column 26 gives Z and leaves 0.
    for (long n = col; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), (char)('A' + (n - 1) % 26));
    return letters;
}

namespace {

COLORREF Colour(uint32_t colour, int system) {
    return colour == SpreadSheet::kNoColour ? GetSysColor(system) : (COLORREF)colour;
}

// An opaque text call with no text fills the rectangle without creating a brush. It leaves the
// DC's background colour changed.
void Fill(HDC dc, const RECT& r, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

// LineTo leaves out the end point, so callers pass one pixel beyond the last. The pen must be
// deselected before it can be deleted.
void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
    SelectObject(dc, old);
    DeleteObject(pen);
}

}  // namespace

void SpreadGrid::Paint(HDC screen, const RECT& area) {
    // Drawn off screen first, so cells do not flicker while they change.
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC, as a fresh memory DC would give a monochrome bitmap.
    HBITMAP bits =
        CreateCompatibleBitmap(screen, std::max(1L, area.right), std::max(1L, area.bottom));
    HGDIOBJ old_bits = SelectObject(dc, bits);
    HGDIOBJ old_font = SelectObject(dc, font_ ? (HGDIOBJ)font_ : GetStockObject(DEFAULT_GUI_FONT));
    Fill(dc, area, GetSysColor(COLOR_APPWORKSPACE));
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    const COLORREF lines = RGB(192, 192, 192);
    const bool enabled = IsWindowEnabled(hwnd_);
    const bool cells = sheet_.SelectionMode() == SpreadSheet::kCells ||
                       sheet_.SelectionMode() == SpreadSheet::kBlock;

    std::vector<std::pair<long, int>> columns;  // shown columns and their left edges
    // Column 0, the header, is always first, then the loop jumps to the scroll position: with
    // left_col 5 the order is 0, 5, 6, 7. The last column may be cut by the edge.
    for (long c = 0, x = 0; c <= sheet_.MaxCols() && x < area.right;
         c = c == 0 ? sheet_.left_col : c + 1) {
        columns.emplace_back(c, (int)x);
        x += ColWidth(c);
    }
    // Rows follow the same pattern: header row 0 stays in place and top_row comes right beneath
    // it.
    for (long row = 0, y = 0; row <= sheet_.MaxRows() && y < area.bottom;
         row = row == 0 ? sheet_.top_row : row + 1, y += row_h_) {
        for (const auto& [col, x] : columns) {
            const RECT r = {x, (int)y, x + ColWidth(col), (int)y + row_h_};
            const bool header = row == 0 || col == 0;
            std::string text = header ? SpreadDraw_Label(sheet_, col, row)
                                      : SpreadDraw_Shown(sheet_.Text(col, row));
            COLORREF back, fore;
            // Headers keep their own colours even when selected, and selection overrides the
            // colours of a cell. A disabled window then changes only the text colour.
            if (header) {
                back = Colour(sheet_.Back(col, row), COLOR_BTNFACE);
                fore = Colour(sheet_.Fore(col, row), COLOR_BTNTEXT);
            } else if (sheet_.Selected(col, row)) {
                back = GetSysColor(COLOR_HIGHLIGHT);
                fore = GetSysColor(COLOR_HIGHLIGHTTEXT);
            } else {
                back = Colour(sheet_.Back(col, row), COLOR_WINDOW);
                fore = Colour(sheet_.Fore(col, row), COLOR_WINDOWTEXT);
            }
            if (!enabled) fore = GetSysColor(COLOR_GRAYTEXT);
            SetBkColor(dc, back);
            SetTextColor(dc, fore);
            // Clipping one pixel inside the cell keeps long text off the edges.
            RECT inner = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
            Fill(dc, r, back);
            if (header) {
                SIZE size = {};
                GetTextExtentPoint32A(dc, text.c_str(), (int)text.size(), &size);
                // Centres the label but never starts left of the margin: in a cell from 0 to 60,
                // text 20 wide starts at 20, while text 80 wide would start at -10 and is moved to
                // 2.
                const int tx = std::max((int)r.left + 2, (int)(r.left + r.right - size.cx) / 2);
                ExtTextOutA(dc, tx, r.top + (row_h_ - tm.tmHeight) / 2, ETO_CLIPPED, &inner,
                            text.c_str(), (UINT)text.size(), nullptr);
                // Dark lines at the bottom and right with light ones at the top and left make the
                // header look raised.
                Line(dc, r.left, r.bottom - 1, r.right - 1, r.bottom - 1,
                     GetSysColor(COLOR_BTNSHADOW));
                Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, GetSysColor(COLOR_BTNSHADOW));
                Line(dc, r.left, r.top, r.right - 1, r.top, GetSysColor(COLOR_BTNHIGHLIGHT));
                Line(dc, r.left, r.top, r.left, r.bottom - 1, GetSysColor(COLOR_BTNHIGHLIGHT));
            } else {
                ExtTextOutA(dc, r.left + 3, r.top + (row_h_ - tm.tmHeight) / 2, ETO_CLIPPED, &inner,
                            text.c_str(), (UINT)text.size(), nullptr);
                // Each cell draws only its bottom and right edges; the neighbours above and to the
                // left supply the others.
                Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, lines);
                Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, lines);
            }
        }
    }
    RECT active;
    const long ac = sheet_.ActiveCol(), ar = sheet_.ActiveRow();
    // Done after all cells, since neighbours drawn later would paint over the mark.
    if (ac >= 1 && ar >= 1 && CellRect(ac, ar, &active)) {
        if (cells) {
            // The active cell's frame.
            HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));
            FrameRect(dc, &active, frame);
            // A second frame one pixel further in makes the border two pixels thick.
            InflateRect(&active, -1, -1);
            FrameRect(dc, &active, frame);
            DeleteObject(frame);
        } else if (focus_) {
            // In the other selection modes the mark spans the whole row, from the header column's
            // right edge to the end of the area, and only while the grid has the focus.
            RECT line = {ColWidth(0), active.top, area.right, active.bottom - 1};
            // DrawFocusRect depends on the DC's text and background colours, which still hold
            // those of the last cell drawn.
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            DrawFocusRect(dc, &line);
        }
    }
    BitBlt(screen, 0, 0, area.right, area.bottom, dc, 0, 0, SRCCOPY);
    // The old objects go back first, because a bitmap cannot be deleted while it is selected into
    // a DC.
    SelectObject(dc, old_font);
    SelectObject(dc, old_bits);
    DeleteObject(bits);
    DeleteDC(dc);
}

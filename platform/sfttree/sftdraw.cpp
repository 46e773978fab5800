// Measuring and drawing the rows of a tree: indents, lines, buttons, pictures and text.
#include "platform/sfttree/sftdraw.h"

#include "platform/gdi/gdi.h"

// Turns a row's level and the look's sizes into pixel positions, used both to draw a row and to
// tell which part of it an x lies in. A row is laid out as one indent column per level, a column
// for the button, then the picture and the text. SftDraw_Row paints in that order, so the button
// covers the dotted lines beneath it. Zones take no scroll offset, while drawing subtracts
// x_offset from the same sums.
static bool HasButton(const SftRows& rows, const SftLook& look, int index) {
    return rows.HasChildren(index) && (rows.Level(index) == 0 || look.deep_buttons);
}

// With an indent of 16 and a picture of 16, level 1 gives 2 * 16 + 2 + 16 + 4 = 54.
int SftDraw_TextLeft(const SftLook& look, int level) {
    return (level + 1) * look.indent + 2 + look.picture + 4;
}

// The x must already include any horizontal scroll. The whole indent column counts as the button,
// not just its box, and everything right of the picture is text, however short the text is.
SftZone SftDraw_Zone(const SftRows& rows, const SftLook& look, int index, int x) {
    if (!rows.Valid(index) || x < 0) return SFT_NOWHERE;
    int level = rows.Level(index);
    if (x < level * look.indent) return SFT_INDENT;
    if (x < (level + 1) * look.indent)
        return HasButton(rows, look, index) ? SFT_BUTTON : SFT_INDENT;
    int picture = (level + 1) * look.indent + 2;
    if (x < picture + look.picture) return SFT_PICTURE;
    return SFT_TEXT;
}

// Dotted lines are drawn a pixel at a time, as GDI has no reliable dotted pen on every driver.
void SftDraw_DottedV(HDC dc, int x, int y0, int y1, COLORREF c) {
    // Starting on an even coordinate keeps the dots in step where the pieces of neighbouring rows
    // meet.
    for (int y = y0 + ((y0 & 1) ? 1 : 0); y < y1; y += 2) SetPixel(dc, x, y, c);
}
void SftDraw_DottedH(HDC dc, int x0, int x1, int y, COLORREF c) {
    for (int x = x0 + ((x0 & 1) ? 1 : 0); x < x1; x += 2) SetPixel(dc, x, y, c);
}

void SftDraw_Picture(HDC dc, HBITMAP bitmap, int x, int y, int width, int height) {
    if (!bitmap) return;
    BITMAP info;
    if (!GetObject(bitmap, sizeof info, &info)) return;
    GdiMemoryDC mem(dc);
    GdiSelection picture(mem, bitmap);
    // Source and target share the smaller size, so a large bitmap is clipped and never stretched.
    int w = info.bmWidth < width ? info.bmWidth : width;
    int h = info.bmHeight < height ? info.bmHeight : height;
    TransparentBlt(dc, x, y, w, h, mem, 0, 0, w, h, RGB(255, 0, 255));
}

void SftDraw_Button(HDC dc, int cx, int cy, bool expanded) {
    RECT box = {cx - 4, cy - 4, cx + 5, cy + 5};
    FillRect(dc, &box, GetSysColorBrush(COLOR_WINDOW));
    FrameRect(dc, &box, GetSysColorBrush(COLOR_GRAYTEXT));
    GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT)));
    GdiSelection drawing(dc, pen);
    MoveToEx(dc, cx - 2, cy, nullptr);
    // LineTo leaves out its end point, so this covers cx - 2 to cx + 2, five pixels centred in the
    // nine-pixel box.
    LineTo(dc, cx + 3, cy);
    if (!expanded) {
        MoveToEx(dc, cx, cy - 2, nullptr);
        LineTo(dc, cx, cy + 3);
    }
}

void SftDraw_Row(HDC dc, const SftRows& rows, const std::vector<int>& shown, int place,
                 const SftLook& look, int x_offset, int y, int width, bool focus) {
    int index = shown[place];
    const SftRows::Row& row = rows.At(index);
    const int h = look.row_height, in = look.indent, mid = y + h / 2;
    const COLORREF line = GetSysColor(COLOR_GRAYTEXT);

    if (look.lines) {
        // Each level's line runs on while the row at that level above us has a later sibling.
        for (int level = 0; level <= row.level; ++level) {
            int ancestor = index;
            while (ancestor >= 0 && rows.Level(ancestor) > level) ancestor = rows.Parent(ancestor);
            if (ancestor < 0 || rows.Level(ancestor) != level) continue;
            bool later = false;
            // The scan ends at the first shallower row. With levels 0, 1, 1, 0, row 1 finds a
            // later sibling in row 2, but row 2 stops at row 3 and its line ends at mid.
            for (int j = ancestor + 1; j < rows.Count() && rows.Level(j) >= level; ++j)
                if (rows.Level(j) == level) {
                    later = true;
                    break;
                }
            int x = level * in + in / 2 - x_offset;
            if (level < row.level) {
                if (later) SftDraw_DottedV(dc, x, y, y + h, line);
            } else {
                // Only the first shown row without a parent has nothing above to join, so its line
                // starts at mid.
                bool earlier = rows.Parent(index) >= 0 || place > 0;
                SftDraw_DottedV(dc, x, earlier ? y : mid, later ? y + h : mid, line);
                SftDraw_DottedH(dc, x, x + in / 2 + 2, mid, line);
            }
        }
    }
    if (HasButton(rows, look, index))
        SftDraw_Button(dc, row.level * in + in / 2 - x_offset, mid, rows.ChildrenShown(index));
    HBITMAP picture = static_cast<HBITMAP>(row.picture);
    // A row's own picture wins; otherwise 0 is expanded, 1 collapsed with children, 2 childless.
    if (!picture)
        picture = look.pictures[rows.ChildrenShown(index) ? 0 : rows.HasChildren(index) ? 1 : 2];
    SftDraw_Picture(dc, picture, (row.level + 1) * in + 2 - x_offset, y + (h - look.picture) / 2,
                    look.picture, look.picture);

    int left = SftDraw_TextLeft(look, row.level) - x_offset;
    SIZE size = {0, 0};
    // Measures with the font selected in the DC, which the caller must set beforehand.
    GetTextExtentPoint32A(dc, row.text.c_str(), (int)row.text.size(), &size);
    RECT text = {left - 2, y + 1, left + size.cx + 2, y + h - 1};
    if (row.selected) {
        FillRect(dc, &text, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, left, y + (h - size.cy) / 2, row.text.c_str(), (int)row.text.size());
    if (focus && index == rows.Caret()) DrawFocusRect(dc, &text);
    (void)width;
}

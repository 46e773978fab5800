// Drawing a tab strip: the page frame, the tabs with their 3D edges, pictures and captions.
#include "platform/tabpro/tabdraw.h"

#include <algorithm>
#include <cstring>

namespace {
// Paints the whole strip with plain GDI calls, taking the geometry from TabModel. TabDraw_Measure
// supplies the text and picture sizes from which the model works out the boxes, and TabDraw_Strip
// then draws each tab as a shape with its contents on top. TabDraw_TurnedFont makes the font for
// captions that run up or down. The helpers put back the objects they select, so the caller's DC
// keeps its font and pen.
bool IsTrueType(HDC dc, HFONT font) {
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm;
    bool truetype = GetTextMetricsA(dc, &tm) && (tm.tmPitchAndFamily & TMPF_TRUETYPE);
    SelectObject(dc, old);
    return truetype;
}

// No picture, or a handle GetObject cannot read, gives 0 by 0, which DrawContents takes as nothing
// to draw.
SIZE PictureSize(void* picture) {
    BITMAP bm;
    if (!picture || !GetObjectA(reinterpret_cast<HBITMAP>(picture), sizeof bm, &bm))
        return SIZE{0, 0};
    return SIZE{bm.bmWidth, bm.bmHeight};
}

// Measures with the font selected in the DC, so callers select theirs first.
SIZE CaptionSize(HDC dc, const std::string& caption) {
    SIZE s = {0, 0};
    if (!caption.empty()) GetTextExtentPoint32A(dc, caption.c_str(), (int)caption.size(), &s);
    return s;
}

void Line(HDC dc, COLORREF colour, std::initializer_list<POINT> points) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(dc, pen);
    const POINT* p = points.begin();
    MoveToEx(dc, p->x, p->y, nullptr);
    // LineTo leaves out its end point, so the last point of a path stays unpainted; the paths
    // below rely on this.
    for (++p; p != points.end(); ++p) LineTo(dc, p->x, p->y);
    // The pen has to leave the DC before it can be deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The colour is a COLOR_ index, not an RGB value. The brush belongs to the system and must not be
// deleted; right and bottom are not painted.
void Fill(HDC dc, int left, int top, int right, int bottom, int colour) {
    RECT r = {left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(colour));
}

// A tab's face and edges: an outline with rounded outer corners, light inside it on the
// outer and leading sides, shadow on the trailing side. The active tab also opens the page
// frame's edge under it.
void DrawTabShape(HDC dc, const TabBox& b, bool vertical, bool active) {
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                   dark = GetSysColor(COLOR_3DDKSHADOW);
    if (!vertical) {
        // Two pixels more, the thickness of the edge DrawFrame draws: with b.bottom at 20 the
        // active tab's face also covers rows 20 and 21.
        int bottom = active ? b.bottom + 2 : b.bottom;
        Fill(dc, b.left + 1, b.top + 1, b.right - 1, bottom, COLOR_BTNFACE);
        Line(dc, shadow,
             {{b.left, bottom}, {b.left, b.top + 2}, {b.left + 2, b.top}, {b.right - 3, b.top}});
        // Begins on the point the shadow line left unpainted, so the two colours meet without a
        // gap.
        Line(dc, dark, {{b.right - 3, b.top}, {b.right - 1, b.top + 2}, {b.right - 1, bottom}});
        Line(dc, light,
             {{b.left + 1, bottom},
              {b.left + 1, b.top + 2},
              {b.left + 2, b.top + 1},
              {b.right - 3, b.top + 1}});
        Line(dc, shadow, {{b.right - 2, b.top + 2}, {b.right - 2, bottom}});
    } else {
        // The same shape with the axes swapped: the rounded corners are on the left, the tab joins
        // the page on the right, and the shadow runs along the bottom.
        int right = active ? b.right + 2 : b.right;
        Fill(dc, b.left + 1, b.top + 1, right, b.bottom - 1, COLOR_BTNFACE);
        Line(dc, shadow,
             {{right, b.top}, {b.left + 2, b.top}, {b.left, b.top + 2}, {b.left, b.bottom - 3}});
        Line(dc, dark, {{b.left, b.bottom - 3}, {b.left + 2, b.bottom - 1}, {right, b.bottom - 1}});
        Line(dc, light,
             {{right, b.top + 1},
              {b.left + 2, b.top + 1},
              {b.left + 1, b.top + 2},
              {b.left + 1, b.bottom - 3}});
        Line(dc, shadow, {{b.left + 2, b.bottom - 2}, {right, b.bottom - 2}});
    }
}

// The page frame: a raised panel whose outer edge is visible on light schemes too.
void DrawFrame(HDC dc, const TabBox& f) {
    // Each side has an edge two pixels thick, so anything under 4 has no room for both.
    if (f.Width() < 4 || f.Height() < 4) return;
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
                   dark = GetSysColor(COLOR_3DDKSHADOW);
    Line(dc, shadow, {{f.left, f.bottom - 1}, {f.left, f.top}, {f.right - 1, f.top}});
    // Aims one pixel past the corner, at f.left - 1, so that the pixel at f.left is painted.
    Line(dc, dark, {{f.right - 1, f.top}, {f.right - 1, f.bottom - 1}, {f.left - 1, f.bottom - 1}});
    Line(dc, light,
         {{f.left + 1, f.bottom - 2}, {f.left + 1, f.top + 1}, {f.right - 2, f.top + 1}});
    Line(dc, shadow,
         {{f.right - 2, f.top + 1}, {f.right - 2, f.bottom - 2}, {f.left, f.bottom - 2}});
}

void DrawContents(HDC dc, const TabModel& model, int index, const TabBox& box, HFONT font,
                  bool enabled) {
    const TabModel::Tab& tab = model.At(index);
    SIZE pic = PictureSize(tab.picture);
    HGDIOBJ oldFont = SelectObject(dc, font);
    SIZE text = CaptionSize(dc, tab.caption);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    // GetTextExtentPoint32 measures as if the text were level, even with a turned font, so text.cx
    // is the length along the caption.
    TabContent c = model.Place(box, pic.cx, pic.cy, text.cx, tm.tmHeight);
    // Saved after the font was selected: RestoreDC undoes the clipping, colour and alignment but
    // leaves this font in, and oldFont goes back separately.
    int saved = SaveDC(dc);
    // Keeps a long caption or large picture off the tab's edges. For a box from 0 to 100, columns
    // 1 to 97 can be painted.
    IntersectClipRect(dc, box.left + 1, box.top + 1, box.right - 2, box.bottom - 2);
    if (pic.cx > 0) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ oldBits = SelectObject(mem, reinterpret_cast<HBITMAP>(tab.picture));
        BitBlt(dc, c.picture.left, c.picture.top, pic.cx, pic.cy, mem, 0, 0, SRCCOPY);
        // Frees the tab's bitmap from the memory DC before that is deleted; the bitmap itself
        // stays with the tab.
        SelectObject(mem, oldBits);
        DeleteDC(mem);
    }
    if (!tab.caption.empty()) {
        // The text's reference point is the start of its top edge, wherever that lies on screen.
        int x = c.caption.left, y = c.caption.top;
        // Text running up starts at the bottom with its top edge to the left; running down, it
        // starts at the top with that edge to the right. For a caption box from (10, 20) to (24,
        // 80) the point is (10, 80) or (24, 20).
        if (model.Turn() == TAB_TURN_UP) y = c.caption.bottom;
        if (model.Turn() == TAB_TURN_DOWN) x = c.caption.right;
        SetBkMode(dc, TRANSPARENT);
        // TA_NOUPDATECP makes TextOut use the x and y given, not the DC's current position.
        SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
        SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
        TextOutA(dc, x, y, tab.caption.c_str(), (int)tab.caption.size());
    }
    RestoreDC(dc, saved);
    SelectObject(dc, oldFont);
}
}  // namespace

// Returns a new font that the caller must delete, or null if none could be created. A null or
// unreadable font is replaced by the stock GUI font's description.
HFONT TabDraw_TurnedFont(HDC dc, HFONT font, TabTurn turn) {
    LOGFONTA lf = {};
    if (!font || !GetObjectA(font, sizeof lf, &lf))
        GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    // Angles are in tenths of a degree, counterclockwise: 900 reads upwards, 2700 downwards. Every
    // turn other than TAB_TURN_DOWN gets 900.
    lf.lfEscapement = lf.lfOrientation = turn == TAB_TURN_DOWN ? 2700 : 900;
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    HFONT turned = CreateFontIndirectA(&lf);
    // Only outline faces turn; a bitmap face gives way to a TrueType sans-serif one.
    if (turned && !IsTrueType(dc, turned)) {
        DeleteObject(turned);
        std::strcpy(lf.lfFaceName, "Arial");
        turned = CreateFontIndirectA(&lf);
    }
    return turned;
}

TabMetrics TabDraw_Measure(HDC dc, const TabModel& model, HFONT font) {
    TabMetrics m;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    m.text_height = tm.tmHeight;
    for (int i = 0; i < model.Count(); ++i) {
        m.widest_caption = std::max(m.widest_caption, (int)CaptionSize(dc, model.At(i).caption).cx);
        SIZE pic = PictureSize(model.At(i).picture);
        // Width and height are maximised separately and may come from different tabs: pictures of
        // 16 by 32 and 24 by 10 give 24 by 32.
        m.picture_width = std::max(m.picture_width, (int)pic.cx);
        m.picture_height = std::max(m.picture_height, (int)pic.cy);
    }
    SelectObject(dc, old);
    return m;
}

void TabDraw_Strip(HDC dc, const TabModel& model, const TabMetrics& m, HFONT font, int width,
                   int height, bool enabled) {
    Fill(dc, 0, 0, width, height, COLOR_BTNFACE);
    const bool vertical = model.Vertical();
    for (int i = 0; i < model.Count(); ++i) {
        // The active tab waits until after the frame, because its face has to paint over the
        // frame's edge; drawn earlier, it would be cut off by that edge.
        if (i == model.Active()) continue;
        TabBox box = model.TabRect(i, m, width, height);
        DrawTabShape(dc, box, vertical, false);
        DrawContents(dc, model, i, box, font, enabled);
    }
    DrawFrame(dc, model.FrameRect(m, width, height));
    // Without a valid active tab the frame's edge stays closed.
    if (model.Valid(model.Active())) {
        TabBox box = model.TabRect(model.Active(), m, width, height);
        DrawTabShape(dc, box, vertical, true);
        DrawContents(dc, model, model.Active(), box, font, enabled);
    }
}

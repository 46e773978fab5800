// Drawing decoded images: opaque, through a transparency mask, stretched for printers, and
// tiled as a document's background.
#include "browser/image/draw.h"

#include <cstring>
#include <initializer_list>

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/html/palette.h"
#include "browser/image/display_info.h"
#include "browser/image/image_strings.h"
#include "browser/services.h"
#include "platform/gdi/gdi.h"

namespace {

// Draws cached images and plain bitmaps on a device context. ImageDraw paints directly, or passes
// an image with a transparent index to Image_DrawTransparent, which composes background and
// picture in a memory bitmap and copies the result out in one step. The background comes from
// FillBehind, which uses a plain colour or ImageTileBackground. Image positions are document
// coordinates, and the scroll position is subtracted only when drawing to the destination.
// ImageStretchDraw instead takes device positions and builds its own RGB header.
// ImageRebuildPalettes renews the colours that depend on the preferences.
constexpr WORD kPaletteBlack = 0;
// The last cube entry: 215 = 5 * 36 + 5 * 6 + 5, so red, green and blue are each 5 * 51 = 255.
constexpr WORD kPaletteWhite = 215;

// Without a window there is no scroll position, and coordinates pass through unchanged.
int32_t ScrollX(const WindowContext* w) { return w ? w->h_pos : 0; }
int32_t ScrollY(const WindowContext* w) { return w ? w->v_pos : 0; }

void FillSolid(HDC dc, int32_t width, int32_t height, COLORREF color) {
    RECT r = {0, 0, width, height};
    GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    FillRect(dc, &r, brush);
}

// What lies behind a transparent image at the destination: the composition bitmap is filled
// with it.
void FillBehind(WindowContext* w, HDC dc, int32_t x, int32_t y, int32_t width, int32_t height) {
    Document* doc = w ? w->current : nullptr;
    if (!doc) {
        if (App.display_depth != 8) FillSolid(dc, width, height, Prefs.background_color);
        return;
    }
    ImageEntry* bg = doc->background;
    if (Prefs.ignore_document_attributes || !bg || !bg->display_info) {
        // The document's own colour wins unless attributes are ignored; then the system window
        // colour applies if chosen, and otherwise the preference. With both options set, the
        // system colour is used.
        COLORREF color = Prefs.background_color;
        if ((doc->flags & DOCF_BGCOLOR) && !Prefs.ignore_document_attributes)
            color = doc->background_color;
        else if (Prefs.use_system_colors)
            color = GetSysColor(COLOR_WINDOW);
        FillSolid(dc, width, height, color);
        return;
    }
    // Passing x and y as the origin too moves document point (x, y) to the bitmap's corner, so the
    // tiles behind the image line up with those around it.
    ImageTileBackground(w, dc, x, y, x + width, y + height, x, y);
}

}  // namespace

// Works in two passes: an AND with a mask blackens the background under opaque pixels, then an OR
// adds the picture, whose transparent pixels are black. Returns false if the memory context or
// bitmap cannot be made.
bool Image_DrawTransparent(WindowContext* w, HDC dc, int32_t x, int32_t y, int32_t width,
                           int32_t height, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                           const void* bits, BITMAPINFO* info, UINT color_use,
                           int32_t transparent) {
    // An empty area counts as done, so ImageDraw does not go on to its opaque path.
    if (width <= 0 || height <= 0) return true;
    GdiMemoryDC mem(dc);
    if (!mem) return false;
    GdiObject<HBITMAP> target(CreateCompatibleBitmap(dc, width, height));
    if (!target) return false;
    GdiSelection composed(mem, target);
    HPALETTE old_palette = nullptr;
    if (Palette_Select(mem)) old_palette = (HPALETTE)GetCurrentObject(mem, OBJ_PAL);
    FillBehind(w, mem, x, y, width, height);

    // The table is changed in place for the mask and the image and restored exactly after; an
    // index past the table (216 of a 2-entry header) has no entry to change.
    const int32_t colors = Image_InfoColors(info);
    const bool indices = color_use == DIB_PAL_COLORS;
    const uint32_t table_bytes = (uint32_t)colors * (indices ? sizeof(WORD) : sizeof(RGBQUAD));
    // Has room for 256 four-byte entries, the largest table the builders make, and the header must
    // not claim more.
    uint8_t saved[256 * sizeof(RGBQUAD)];
    memcpy(saved, info->bmiColors, table_bytes);
    const bool has_entry = transparent >= 0 && transparent < colors;
    WORD* index_table = reinterpret_cast<WORD*>(info->bmiColors);
    RGBQUAD* rgb_table = info->bmiColors;
    if (indices) {
        // The mask pass: all entries turn black except the transparent one, which turns white. In
        // a table without such an entry everything is black, so the AND clears the background and
        // the OR then draws the picture opaque.
        for (int32_t i = 0; i < colors; ++i) index_table[i] = kPaletteBlack;
        if (colors == 256 && has_entry) index_table[transparent] = kPaletteWhite;
    } else {
        for (int32_t i = 0; i < colors; ++i) rgb_table[i] = {0, 0, 0, 0};
        if (has_entry) rgb_table[transparent] = {255, 255, 255, 0};
    }
    StretchDIBits(mem, 0, 0, width, height, sx, sy, sw, sh, bits, info, color_use, SRCAND);
    // The true colours have to be back before the second pass, which changes only the transparent
    // entry.
    memcpy(info->bmiColors, saved, table_bytes);
    if (has_entry) {
        if (indices)
            index_table[transparent] = kPaletteBlack;
        else
            rgb_table[transparent] = {0, 0, 0, 0};
    }
    // Black leaves the background as it is under OR, and opaque pixels land on the black left by
    // the first pass.
    StretchDIBits(mem, 0, 0, width, height, sx, sy, sw, sh, bits, info, color_use, SRCPAINT);
    // The header belongs to the caller and is used again for later drawing, so the last change is
    // undone as well.
    memcpy(info->bmiColors, saved, table_bytes);

    if (old_palette) SelectPalette(mem, old_palette, FALSE);
    composed.Restore();  // a bitmap is drawn from one context at a time
    Gdi_DrawBitmap(dc, x - ScrollX(w), y - ScrollY(w), width, height, target);
    return true;
}

// Returns 0 for missing arguments, and otherwise a count of rows. The rop applies only to the
// direct path, which also serves as the fallback when the transparent drawing fails.
int32_t ImageDraw(WindowContext* w, HDC dc, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, int32_t border, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                  const void* bits, BITMAPINFO* info, UINT color_use, DWORD rop,
                  int32_t transparent) {
    if (!dc || !bits || !info) return 0;
    // The border is taken off on both sides: left 10, right 120 and border 2 give x 12 and width
    // 106.
    const int32_t x = left + border, y = top + border;
    const int32_t width = right - left - 2 * border, height = bottom - top - 2 * border;
    if (transparent != -1 && Image_DrawTransparent(w, dc, x, y, width, height, sx, sy, sw, sh, bits,
                                                   info, color_use, transparent))
        return info->bmiHeader.biHeight;
    return StretchDIBits(dc, x - ScrollX(w), y - ScrollY(w), width, height, sx, sy, sw, sh, bits,
                         info, color_use, rop);
}

// Does not use the entry's display header, whose table may hold palette indices or the user's
// background colour. A temporary header with RGB colours is built instead.
int32_t ImageStretchDraw(HDC dc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t sx,
                         int32_t sy, int32_t sw, int32_t sh, ImageEntry* e) {
    if (!dc || !e || !e->bits) return 0;
    const bool one_bit = (e->flags & IMG_ONE_BIT) != 0;
    // The header must match the way the pixels are stored, so it is chosen by the same flags that
    // Image_BuildDisplayInfo uses.
    BITMAPINFO* info = nullptr;
    if ((e->flags & IMG_INDEXED_HEADER) && App.display_depth == 8) {
        // The display palette as RGB: the cube, white behind transparent pixels, the text colour.
        info = Image_MakeRgbInfo(e->width, e->height, one_bit, nullptr, -1);
        if (info && !one_bit) {
            // Splits an index into base-6 digits for red, green and blue: 40 = 1 * 36 + 0 * 6 + 4
            // gives red 51, green 0, blue 204. Entries past the cube stay black unless set below.
            for (int i = 0; i < PALETTE_CUBE_SIZE; ++i)
                info->bmiColors[i] = {(BYTE)(51 * (i % 6)), (BYTE)(51 * (i / 6 % 6)),
                                      (BYTE)(51 * (i / 36)), 0};
            info->bmiColors[PALETTE_BACKGROUND] = {255, 255, 255, 0};
            COLORREF text = Prefs.text_color;
            info->bmiColors[PALETTE_TEXT] = {GetBValue(text), GetGValue(text), GetRValue(text), 0};
        }
    } else if ((e->flags & IMG_DISPLAY_FORM) && App.display_depth == 4) {
        info = Image_MakeVgaInfo(e->width, e->height);
    } else if ((e->flags & IMG_DISPLAY_FORM) && App.display_depth != 8) {
        info = Image_Make24Info(e->width, e->height);
    } else {
        info = Image_MakeRgbInfo(e->width, e->height, one_bit, e->palette, e->transparent);
    }
    if (!info) return 0;
    int32_t lines = StretchDIBits(dc, x, y, width, height, sx, sy, sw, sh, e->bits, info,
                                  DIB_RGB_COLORS, SRCCOPY);
    Mem_Free(info);
    return lines;
}

// The area is in document coordinates, and the origin is the document point that falls on (0, 0)
// of dc.
void ImageTileBackground(WindowContext* w, HDC dc, int32_t left, int32_t top, int32_t right,
                         int32_t bottom, int32_t origin_x, int32_t origin_y) {
    ImageEntry* bg = w && w->current ? w->current->background : nullptr;
    if (!dc || !bg || !bg->bits || !bg->display_info) return;
    const int32_t tw = bg->width, th = bg->height;
    if (tw <= 0 || th <= 0) return;  // a zero-size image has no tiles
    // The flag says whether the header's table holds palette indices or RGB colours; the wrong
    // mode would misread it.
    const UINT use = (bg->flags & IMG_INDEXED_HEADER) ? DIB_PAL_COLORS : DIB_RGB_COLORS;
    GdiMemoryDC mem(dc);
    // The picture is converted once into a compatible bitmap and then copied for each tile. If
    // that bitmap cannot be made, each tile is drawn from the bits, slower but with the same
    // layout.
    GdiObject<HBITMAP> tile(mem ? CreateCompatibleBitmap(dc, tw, th) : nullptr);
    GdiSelection picture(mem, tile);
    if (tile) {
        Palette_Select(mem);
        StretchDIBits(mem, 0, 0, tw, th, 0, 0, tw, th, bg->bits, bg->display_info, use, SRCCOPY);
    }
    // Starts at the tile boundary at or before the edge, so the pattern does not depend on which
    // part is repainted. With height 50, top 130 and bottom 230, rows start at 100, 150 and 200;
    // with origin 130 the first lands at -30. Overhanging parts are left to the clipping of dc.
    for (int32_t y = top / th * th; y < bottom; y += th) {
        for (int32_t x = left / tw * tw; x < right; x += tw) {
            if (tile)
                BitBlt(dc, x - origin_x, y - origin_y, tw, th, mem, 0, 0, SRCCOPY);
            else
                StretchDIBits(dc, x - origin_x, y - origin_y, tw, th, 0, 0, tw, th, bg->bits,
                              bg->display_info, use, SRCCOPY);
        }
    }
}

void ImageDrawBitmap(HDC dc, HBITMAP bitmap, int32_t x, int32_t y, int32_t width, int32_t height) {
    Gdi_DrawBitmap(dc, x, y, width, height, bitmap);
}

// Draws the bitmap at its own size, leaving the destination visible where a pixel equals the
// transparent colour. Does nothing if the size cannot be read or a helper object cannot be made.
void ImageDrawBitmapTransparent(HDC dc, HBITMAP bitmap, int32_t x, int32_t y,
                                COLORREF transparent) {
    BITMAP bm;
    if (!dc || !bitmap || !GetObjectA(bitmap, sizeof bm, &bm)) return;
    const int w = bm.bmWidth, h = bm.bmHeight;
    // The source, the mask, the inverse mask, a copy of the destination and the masked source.
    GdiMemoryDC src(dc), mask(dc), inverse(dc), work(dc), piece(dc);
    GdiObject<HBITMAP> mask_bits(CreateBitmap(w, h, 1, 1, nullptr));
    GdiObject<HBITMAP> inverse_bits(CreateBitmap(w, h, 1, 1, nullptr));
    GdiObject<HBITMAP> work_bits(CreateCompatibleBitmap(dc, w, h));
    GdiObject<HBITMAP> piece_bits(CreateCompatibleBitmap(dc, w, h));
    if (!src || !mask || !inverse || !work || !piece || !mask_bits || !inverse_bits || !work_bits ||
        !piece_bits)
        return;
    // Declared after the contexts and bitmaps, so the selections are destroyed before the objects
    // they refer to. The bitmap passed in must not be selected into another context.
    GdiSelection s0(src, bitmap), s1(mask, mask_bits), s2(inverse, inverse_bits),
        s3(work, work_bits), s4(piece, piece_bits);
    for (HDC m : std::initializer_list<HDC>{src, mask, inverse, work, piece}) Palette_Select(m);
    // Mask: white where the bitmap has the transparent colour.
    COLORREF old_bk = SetBkColor(src, transparent);
    // Copying colour to monochrome turns pixels of the source's background colour white and all
    // others black, hence the temporary background colour.
    BitBlt(mask, 0, 0, w, h, src, 0, 0, SRCCOPY);
    SetBkColor(src, old_bk);
    BitBlt(inverse, 0, 0, w, h, mask, 0, 0, NOTSRCCOPY);
    // Monochrome sources map through the text (black) and background (white) colours.
    for (HDC m : std::initializer_list<HDC>{work, piece}) {
        SetBkColor(m, RGB(255, 255, 255));
        SetTextColor(m, RGB(0, 0, 0));
    }
    BitBlt(work, 0, 0, w, h, dc, x, y, SRCCOPY);
    // Keeps the destination under transparent pixels and blackens it where the bitmap will show.
    BitBlt(work, 0, 0, w, h, mask, 0, 0, SRCAND);
    // The bitmap itself stays as it came: its masked form is a copy.
    BitBlt(piece, 0, 0, w, h, src, 0, 0, SRCCOPY);
    // The opposite cut: the bitmap's opaque pixels stay and its transparent ones turn black.
    BitBlt(piece, 0, 0, w, h, inverse, 0, 0, SRCAND);
    // At each pixel one of the two pictures is black, so the OR joins them without mixing colours.
    BitBlt(work, 0, 0, w, h, piece, 0, 0, SRCPAINT);
    // Only the finished picture reaches the destination, so no intermediate step is seen.
    BitBlt(dc, x, y, w, h, work, 0, 0, SRCCOPY);
}

// Brings cached images up to date after the preference colours change.
void ImageRebuildPalettes() {
    for (int32_t i = 0; ImageEntry* e = Image_CacheEntry(i); ++i) {
        const bool one_bit = (e->flags & IMG_ONE_BIT) != 0;
        // Other images contain no preference colour, so their palette and header stay valid.
        if (!one_bit && !(e->palette && e->transparent >= 0)) continue;
        Mem_Free(e->display_info);
        e->display_info = nullptr;
        if (e->palette && e->transparent >= 0 && e->transparent < 256) {
            PALETTEENTRY entries[256] = {};
            UINT n = GetPaletteEntries(e->palette, 0, 256, entries);
            LOGPALETTE* lp = n ? Palette_AllocLogPalette((int32_t)n) : nullptr;
            HPALETTE rebuilt = nullptr;
            if (lp) {
                memcpy(lp->palPalEntry, entries, n * sizeof(PALETTEENTRY));
                // A palette may have fewer colours than the transparent index needs, and then
                // there is no entry to replace.
                if ((UINT)e->transparent < n) {
                    COLORREF bg = Prefs.background_color;
                    lp->palPalEntry[e->transparent] = {GetRValue(bg), GetGValue(bg), GetBValue(bg),
                                                       0};
                }
                rebuilt = CreatePalette(lp);
                Mem_Free(lp);
            }
            // The old palette goes even if no new one could be made. The entry then has a null
            // palette, which gives a black table apart from the background entry.
            DeleteObject(e->palette);
            e->palette = rebuilt;
            if (!rebuilt) Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        }
        // Comes after the palette step, because the header copies its colours from the new
        // palette.
        e->display_info =
            Image_MakeRgbInfoBg(e->width, e->height, one_bit, e->palette, e->transparent);
    }
}

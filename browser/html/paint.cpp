// Painting of a laid-out Document. Coordinates are 32-bit document pixels; the scroll origin is
// subtracted only where a value goes to the window system.
#include "browser/html/paint.h"

#include "browser/core/document.h"
#include "browser/core/measure.h"
#include "browser/core/mem.h"
#include "browser/core/pool.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/forms.h"
#include "browser/html/layout.h"
#include "browser/html/palette.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/image/draw.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "platform/gdi/gdi.h"

// Failure codes in the low image flags (1 failed, 2 reserved for failures), and those plus
// not loaded: what a placeholder stands for.
static const uint16_t PAINT_IMAGE_FAILED = 0x3;
static const uint16_t PAINT_IMAGE_UNSHOWN = 0x3 | IMG_NOT_LOADED;

// A BODY colour counts only when the page gave it and the user lets pages choose colours.
static bool Paint_Honoured(const Document* d, uint32_t flag) {
    // A missing document, the user's override or an unset flag each give false, so callers may
    // read the document's colour field right after a true result without testing the pointer
    // again.
    return d && !Prefs.ignore_document_attributes && (d->flags & flag);
}

// The colour of plain text, NOSHADE rules and unlinked placeholder frames.
static COLORREF Paint_PlainColor(const Document* d) {
    // The order is a ranking: the page's honoured colour wins, then the system's window text
    // colour if the user asked for system colours, then the text colour preference. A null
    // document falls through to the last two.
    if (Paint_Honoured(d, DOCF_TEXT)) return d->text_color;
    if (Prefs.use_system_colors) return GetSysColor(COLOR_WINDOWTEXT);
    return Prefs_GetTextColor();
}

static bool Paint_Docked(const Element* e) {
    // The test is a range, so it holds only while the docking alignments stay next to each other
    // in the enumeration, from left to bottom. Both image painters leave docked elements out.
    return e->align >= ALIGN_DOCK_LEFT && e->align <= ALIGN_DOCK_BOTTOM;
}

// Links and image-map images count as framed: their border takes room inside the box, so the
// picture itself is smaller than the box by twice the border in each direction.
static bool Paint_Framed(const Element* e) { return (e->flags & (ELF_LINK | ELF_USEMAP)) != 0; }

static Rect32 Paint_Box(const Element* e) { return {e->left, e->top, e->right, e->bottom}; }

// Turns the element's document box into device coordinates by taking off the scroll position. With
// v_pos at 500, an element whose top is 520 comes out at 20. Boxes passed to Paint_Meets stay in
// document pixels, as its area does.
static Rect32 Paint_ViewBox(const WindowContext* w, const Element* e) {
    Rect32 r = Paint_Box(e);
    Util_RectOffset(&r, -w->h_pos, -w->v_pos);
    return r;
}

static RECT Paint_Win(const Rect32& r) { return {r.left, r.top, r.right, r.bottom}; }

// Whether the box and the rectangle share some area: the window system's test while both fit
// its 16-bit range, else the same test in 32 bits (a box that crosses or encloses the rectangle
// without a corner inside it still counts).
static bool Paint_Meets(const Rect32* box, const Rect32* area) {
    if (Util_RectFits16(area) && Util_RectFits16(box)) {
        RECT a = Paint_Win(*area), b = Paint_Win(*box), out;
        return IntersectRect(&out, &a, &b) != 0;
    }
    // The overlap is the larger of the two lefts and tops up to the smaller of the two rights and
    // bottoms. The comparison is strict, so boxes that only touch do not meet: a box ending at 100
    // and an area starting at 100 give 100 < 100, which is false.
    int32_t left = box->left > area->left ? box->left : area->left;
    int32_t right = box->right < area->right ? box->right : area->right;
    int32_t top = box->top > area->top ? box->top : area->top;
    int32_t bottom = box->bottom < area->bottom ? box->bottom : area->bottom;
    return left < right && top < bottom;
}

// Fills each rectangle up to but not including its right and bottom edges, which is why a
// one-pixel strip is written as x to x + 1. If no brush can be made, nothing is drawn.
static void Paint_Fill(HDC dc, const Rect32* rects, int count, COLORREF color) {
    GdiObject<HBRUSH> brush(CreateSolidBrush(color));
    if (!brush) return;
    for (int i = 0; i < count; ++i) {
        RECT r = Paint_Win(rects[i]);
        FillRect(dc, &r, brush);
    }
}

// Four strips of width b along the inside of the box.
static void Paint_Frame(HDC dc, const Rect32& box, int32_t b, COLORREF color) {
    // For a box from 0 to 100 and b = 2, the left strip covers 0 to 2 and the right one 98 to 100.
    // The strips overlap at the corners, which does not show because all four use one solid
    // colour.
    const Rect32 strips[4] = {
        {box.left, box.top, box.left + b, box.bottom},
        {box.right - b, box.top, box.right, box.bottom},
        {box.left, box.top, box.right, box.top + b},
        {box.left, box.bottom - b, box.right, box.bottom},
    };
    Paint_Fill(dc, strips, 4, color);
}

static void Paint_Outline(HDC dc, const Rect32& r) {
    MoveToEx(dc, r.left, r.top, nullptr);
    LineTo(dc, r.right, r.top);
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);
    LineTo(dc, r.left, r.top);
}

// The font stays selected on return, so the caller must save the old one and put it back. When no
// font is found the context keeps its previous font, and the result may be null.
static FontCacheEntry* Paint_SelectFont(HDC dc, Document* d, Element* e) {
    FontCacheEntry* font = Font_ForElement(d, e);
    if (font && font->font) SelectObject(dc, font->font);
    return font;
}

// The border width in device pixels: borders are given in points of a 72-dpi sheet.
static int32_t Paint_Border(const Document* d, const Element* e) {
    int32_t b = e->border;
    int32_t resolution = d->style ? d->style->resolution : 72;
    // The scaled width is cut to a whole number: a border of 2 at 300 dpi is 2 * 300 / 72 = 8.33,
    // so 8 pixels. At 72 dpi, or with no style or a resolution that is not positive, the value is
    // used as it stands.
    if (resolution != 72 && resolution > 0) b = (int32_t)(b * (resolution / 72.0));
    return b;
}

// On an 8-bit display the bitmap's colour table is read as indices into the selected palette,
// otherwise as RGB values. The drawing call must be told which, or the colours come out wrong.
static UINT Paint_ColorUse() { return App.display_depth == 8 ? DIB_PAL_COLORS : DIB_RGB_COLORS; }

static void Paint_DrawRun(Document* d, const FontCacheEntry* font, int32_t offset, int32_t length,
                          HDC dc, int32_t x, int32_t y, const Rect32* clip, UINT options) {
    // Text is drawn through the pool's own method table, with the run given as an offset and
    // length in that pool. A pool without a draw method draws nothing.
    if (d->pool.methods && d->pool.methods->draw_run)
        d->pool.methods->draw_run(&d->pool, font, offset, length, dc, x, y, clip, options);
}

void Paint_SetTextColor(HDC dc, const Element* e, const Document* d) {
    if (!dc || !e) return;
    COLORREF color;
    // An element's own colour comes first, even for a link. Only without one does the link state
    // decide, and plain text takes what is left.
    if (e->flags & ELF_COLOR) {
        color = e->color;
    } else if (e->flags & ELF_LINK) {
        // Link colours come from the page or the link preferences, never from the system.
        if (e->flags & ELF_VISITED)
            color = Paint_Honoured(d, DOCF_VLINK) ? d->vlink_color : Prefs.anchor_color_visited;
        else
            color = Paint_Honoured(d, DOCF_LINK) ? d->link_color : Prefs.anchor_color;
    } else {
        color = Paint_PlainColor(d);
    }
    SetTextColor(dc, color);
}

// Rectangle also fills the inside with the current brush, so callers draw the box first and the
// text after it.
void Paint_Rectangle(HDC dc, const RECT* r) {
    if (dc && r) Rectangle(dc, r->left, r->top, r->right, r->bottom);
}

static void Paint_DrawPlaceholder(WindowContext* w, Document* d, const Element* e,
                                  const Rect32& box, int32_t b) {
    HDC dc = w->hdc;
    // Without ALT text the whole placeholder is left out, including the border and the failure
    // cross.
    if (e->text_length == 0) return;
    if (b > 0) {
        COLORREF color = Paint_PlainColor(d);
        // b is the element's full border here, framed or not. Framed elements use the document's
        // link colours directly, and the others keep the plain colour.
        if (Paint_Framed(e)) color = (e->flags & ELF_VISITED) ? d->vlink_color : d->link_color;
        Paint_Frame(dc, box, b, color);
    }
    FontCacheEntry* font = Font_DocumentDefault(d);
    {
        // The inner block limits how long the font stays selected, so it ends before the cross is
        // drawn. The text starts 2 * b inside the box and is clipped to the box, so long ALT text
        // cannot spill over its neighbours.
        GdiSelection text_font(dc, font ? font->font : nullptr);
        Paint_SetTextColor(dc, e, d);
        Paint_DrawRun(d, font, e->text_offset, e->text_length, dc, box.left + 2 * b,
                      box.top + 2 * b, &box, ETO_CLIPPED);
    }
    if (e->image->flags & PAINT_IMAGE_FAILED) {
        // The pen is declared before its selection, so the selection is destroyed first when the
        // block ends. A pen must not be deleted while a device context still holds it.
        GdiObject<HPEN> pen(CreatePen(PS_SOLID, 0, RGB(255, 0, 0)));
        if (!pen) return;
        GdiSelection red(dc, pen);
        MoveToEx(dc, box.left + b + 1, box.top + b + 1, nullptr);
        LineTo(dc, box.right - b - 1, box.bottom - b - 1);
        MoveToEx(dc, box.right - b - 1, box.top + b + 1, nullptr);
        LineTo(dc, box.left + b + 1, box.bottom - b - 1);
    }
}

void Paint_DrawImageElement(WindowContext* w, const Element* e, int printing) {
    if (!w || !e || !e->image || !w->current || !w->hdc || Paint_Docked(e)) return;
    Document* d = w->current;
    HDC dc = w->hdc;
    ImageEntry* image = e->image;
    Rect32 box = Paint_ViewBox(w, e);
    int32_t width = box.right - box.left, height = box.bottom - box.top;
    int32_t b = Paint_Border(d, e);
    int32_t inner_width = width, inner_height = height;
    if (Paint_Framed(e)) {
        // The decoded size is compared with the room inside the border. A framed box 104 wide with
        // a border of 2 leaves 100, so on screen only an image exactly 100 wide is drawn as a
        // picture.
        inner_width -= 2 * b;
        inner_height -= 2 * b;
    }
    // Until the image is laid out at its decoded size the screen shows the ALT text; paper
    // stretches the image into the box instead.
    if ((image->flags & PAINT_IMAGE_UNSHOWN) ||
        (!printing && (image->width != inner_width || image->height != inner_height))) {
        Paint_DrawPlaceholder(w, d, e, box, b);
        return;
    }
    // From here on b is the picture's inset, which is zero unless the element is framed. The
    // clearing has to come after the placeholder, which draws a border around unframed images too.
    if (!Paint_Framed(e)) b = 0;
    if (!image->bits || !image->display_info) return;
    if (printing) {
        // The stretch takes view coordinates from box, already shifted by the scroll position. The
        // Image_Draw calls below are given document coordinates together with the window instead.
        Image_StretchDraw(dc, box.left + b, box.top + b, width - 2 * b, height - 2 * b, 0, 0,
                          image->width, image->height, image);
    } else if ((image->flags & (IMG_FETCHING | IMG_PARTIAL)) && image->first_pass) {
        // Source rows count from the bottom of the bitmap, so the finished top rows sit at the
        // end. With a height of 100 and 30 rows ready, the source starts at row 70 and takes 30
        // rows, drawn from the element's top. The rows not yet decoded are left alone.
        Image_Draw(w, dc, e->left, e->top, e->right, e->top + image->rows_ready + 2 * b, b, 0,
                   image->height - image->rows_ready, image->width, image->rows_ready, image->bits,
                   image->display_info, Paint_ColorUse(), SRCCOPY, image->transparent);
    } else {
        Image_Draw(w, dc, e->left, e->top, e->right, e->bottom, b, 0, 0, image->width,
                   image->height, image->bits, image->display_info, Paint_ColorUse(), SRCCOPY,
                   image->transparent);
    }
    // The link border keeps the page's own link colours even when page colours are ignored.
    if (b > 0) Paint_Frame(dc, box, b, (e->flags & ELF_VISITED) ? d->vlink_color : d->link_color);
}

// Draws just the rows that have arrived since the last call, for an image still loading. It reads
// rows_drawn and pass_drawn without advancing them, so that bookkeeping lies outside this
// function.
void Paint_DrawImage(WindowContext* w, int32_t index) {
    if (!w || !w->hdc || !Doc_ElementAt(w->current, index)) return;
    Document* d = w->current;
    const Element* e = &d->elements[index];
    if (e->kind != ELE_IMAGE || !e->image || Paint_Docked(e)) return;
    ImageEntry* image = e->image;
    if (!image->bits || !image->display_info) return;
    int32_t b = Paint_Framed(e) ? Paint_Border(d, e) : 0;
    int32_t drawn = image->rows_drawn, ready = image->rows_ready;
    // A later pass repaints what the previous pass left below its band.
    if (!image->first_pass && image->pass > image->pass_drawn) {
        // With a height of 100 and 40 rows drawn, this repaints rows 40 to 100 from source row 0,
        // 60 rows in all. Setting drawn to 0 afterwards lets the band below start again at the top
        // for the new pass.
        if (image->height - drawn > 0)
            Image_Draw(w, w->hdc, e->left, e->top + drawn, e->right, e->bottom, b, 0, 0,
                       image->width, image->height - drawn, image->bits, image->display_info,
                       Paint_ColorUse(), SRCCOPY, image->transparent);
        drawn = 0;
    }
    // Only the new band is drawn. With a height of 100, 30 rows drawn and 50 ready, it takes 20
    // source rows starting at 50 and places them from row 30 down.
    if (ready > drawn)
        Image_Draw(w, w->hdc, e->left, e->top + drawn, e->right, e->top + ready + 2 * b, b, 0,
                   image->height - ready, image->width, ready - drawn, image->bits,
                   image->display_info, Paint_ColorUse(), SRCCOPY, image->transparent);
}

// Form controls on paper, drawn from what their windows hold.
static void Paint_ListControl(HDC dc, HWND control, RECT box) {
    int32_t item_height = (int32_t)SendMessageA(control, LB_GETITEMHEIGHT, 0, 0);
    RECT client;
    if (item_height <= 0 || !GetClientRect(control, &client)) return;
    // n is the number of whole rows the window shows. The paper box is divided by the same number,
    // so the printout has as many rows as the screen.
    int32_t n = (client.bottom - client.top) / item_height;
    if (n <= 0) return;
    // The division drops the remainder and the box is shortened to match: a box 250 high with 6
    // rows gives rows of 41 and a new height of 246. The row height also serves as the scroll
    // bar's width.
    int32_t r = (box.bottom - box.top) / n;
    int32_t right = box.right;
    box.bottom = box.top + n * r;
    Paint_Rectangle(dc, &box);
    box.right -= r;  // the scroll bar
    Paint_Rectangle(dc, &box);
    // Printing starts at the item scrolled to the top, so paper shows the same part of the list as
    // the screen.
    int32_t top_index = (int32_t)SendMessageA(control, LB_GETTOPINDEX, 0, 0);
    int32_t count = (int32_t)SendMessageA(control, LB_GETCOUNT, 0, 0);
    UINT old_align = SetTextAlign(dc, TA_LEFT | TA_BOTTOM);
    for (int32_t i = 0; i < n && top_index + i < count; ++i) {
        int32_t item = top_index + i;
        int32_t length = (int32_t)SendMessageA(control, LB_GETTEXTLEN, item, 0);
        // A negative length is the list box's error result. The row is left blank and later rows
        // keep their places, since positions come from i.
        if (length < 0) continue;
        char* text = static_cast<char*>(Mem_Alloc((uint32_t)length + 1));
        if (!text) continue;
        SendMessageA(control, LB_GETTEXT, item, (LPARAM)text);
        RECT row = {box.left + 1, box.top + i * r, right - r - 1, box.top + (i + 1) * r};
        UINT options = ETO_CLIPPED;
        bool selected = SendMessageA(control, LB_GETSEL, item, 0) > 0;
        int old_mode = 0;
        COLORREF old_text = 0, old_bk = 0;
        // A selected row is printed white on black, with ETO_OPAQUE filling the whole row
        // rectangle. The three settings are put back after the row, or the next unselected row
        // would inherit them.
        if (selected) {
            options |= ETO_OPAQUE;
            old_mode = SetBkMode(dc, OPAQUE);
            old_text = SetTextColor(dc, RGB(255, 255, 255));
            old_bk = SetBkColor(dc, RGB(0, 0, 0));
        }
        ExtTextOutA(dc, box.left + 1 + r / 8, row.bottom - 1, options, &row, text, (UINT)length,
                    nullptr);
        if (selected) {
            SetBkMode(dc, old_mode);
            SetTextColor(dc, old_text);
            SetBkColor(dc, old_bk);
        }
        Mem_Free(text);
    }
    SetTextAlign(dc, old_align);
}

static void Paint_DrawFormControl(WindowContext* w, const Element* e) {
    const FormControl* c = e->control;
    if (!c || !c->window || !IsWindow(c->window)) return;
    HDC dc = w->hdc;
    Rect32 view = Paint_ViewBox(w, e);
    RECT box = Paint_Win(view);
    int32_t h = box.bottom - box.top;
    int length = GetWindowTextLengthA(c->window);
    if (length < 0) length = 0;
    // The window's text is fetched once for all kinds, though some do not use it. The cases leave
    // by break, not return, so that the buffer is freed after the switch.
    char* text = static_cast<char*>(Mem_Alloc((uint32_t)length + 2));
    if (!text) return;
    GetWindowTextA(c->window, text, length + 1);
    switch (e->kind) {
        case ELE_TEXT_INPUT: {
            Paint_Rectangle(dc, &box);
            RECT r = box;
            r.left += h / 8;
            DrawTextA(dc, text, -1, &r,
                      c->multi_line ? DT_WORDBREAK | DT_NOPREFIX
                                    : DT_SINGLELINE | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
            break;
        }
        case ELE_PASSWORD:
            // The characters are overwritten in the local copy before drawing, so only the
            // password's length reaches the paper.
            for (char* p = text; *p; ++p) *p = '*';
            box.left += h / 8;
            Paint_Rectangle(dc, &box);
            DrawTextA(dc, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
            break;
        case ELE_CHECKBOX: {
            RECT square = {box.left, box.top, box.left + h, box.top + h};
            Paint_Rectangle(dc, &square);
            if (SendMessageA(c->window, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                MoveToEx(dc, square.left, square.top, nullptr);
                LineTo(dc, square.right, square.bottom);
                MoveToEx(dc, square.right, square.top, nullptr);
                LineTo(dc, square.left, square.bottom);
            }
            break;
        }
        case ELE_RADIO: {
            int32_t l = box.left, t = box.top;
            // An arc whose start and end points are the same is drawn as a full ellipse, which
            // gives the button's circle without filling it.
            Arc(dc, l, t, l + h, t + h, l + h, t, l + h, t);
            if (SendMessageA(c->window, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                // The dot is inset by a fifth of the height: at h = 20 the inset is 4 and the dot
                // is 12 across. The stock brush belongs to the system and is not deleted.
                int32_t inset = h / 5;
                GdiSelection black(dc, GetStockObject(BLACK_BRUSH));
                Ellipse(dc, l + inset, t + inset, l + h - inset, t + h - inset);
            }
            break;
        }
        case ELE_SUBMIT:
        case ELE_RESET:
            RoundRect(dc, box.left, box.top, box.right, box.bottom, h / 3, h / 3);
            DrawTextA(dc, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
            break;
        case ELE_SELECT_DROPDOWN: {
            LRESULT selected = SendMessageA(c->window, CB_GETCURSEL, 0, 0);
            // With no item selected the control is left out entirely, because its box is drawn
            // only once the item's text is in hand.
            if (selected == CB_ERR) break;
            LRESULT item_length = SendMessageA(c->window, CB_GETLBTEXTLEN, selected, 0);
            if (item_length == CB_ERR) break;
            char* item = static_cast<char*>(Mem_Alloc((uint32_t)item_length + 1));
            if (!item) break;
            SendMessageA(c->window, CB_GETLBTEXT, selected, (LPARAM)item);
            Paint_Rectangle(dc, &box);
            box.right -= h;  // the drop-down button
            Paint_Rectangle(dc, &box);
            RECT r = box;
            r.left += h / 8;
            DrawTextA(dc, item, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
            Mem_Free(item);
            break;
        }
        case ELE_SELECT_LIST:
        case ELE_SELECT_MULTIPLE:
            Paint_ListControl(dc, c->window, box);
            break;
        case ELE_TEXTAREA:
            Paint_Rectangle(dc, &box);
            DrawTextA(dc, text, -1, &box, DT_WORDBREAK | DT_NOPREFIX);
            break;
        default:
            break;
    }
    Mem_Free(text);
}

static bool Paint_IsFormKind(int8_t kind) {
    // The range relies on the order of the element kinds. The multiple-selection list lies outside
    // it and needs its own test.
    return (kind >= ELE_TEXT_INPUT && kind <= ELE_TEXTAREA) || kind == ELE_SELECT_MULTIPLE;
}

static void Paint_FlowElement(WindowContext* w, Document* d, int32_t index, const Rect32* area,
                              int forms_by_hand, int printing) {
    Element* e = &d->elements[index];
    Rect32 box = Paint_Box(e);
    if (!Paint_Meets(&box, area)) return;
    // The first element that meets the area is recorded even if its kind draws nothing. Once it is
    // set, later elements leave it alone.
    if (d->first_visible < 0) d->first_visible = index;
    HDC dc = w->hdc;
    FontCacheEntry* font = Paint_SelectFont(dc, d, e);
    Rect32 view = Paint_ViewBox(w, e);
    switch (e->kind) {
        case ELE_TEXT:
            Paint_SetTextColor(dc, e, d);
            Paint_DrawRun(d, font, e->text_offset, e->text_length, dc, view.left, view.top, nullptr,
                          0);
            break;
        case ELE_IMAGE:
        case ELE_IMAGE_INPUT:
            Paint_DrawImageElement(w, e, printing);
            break;
        case ELE_HR: {
            Rect32 r;
            Rule_Bounds(&r, e);
            Util_RectOffset(&r, -w->h_pos, -w->v_pos);
            if (e->flags & ELF_HR_NOSHADE) {
                Paint_Fill(dc, &r, 1, Paint_PlainColor(d));
            } else {
                // Dark lines on the top and left with light ones on the right and bottom make the
                // rule look sunken. The light strips start one pixel in, so the top right and
                // bottom left corners stay dark.
                const Rect32 dark[2] = {{r.left, r.top, r.right, r.top + 1},
                                        {r.left, r.top, r.left + 1, r.bottom}};
                const Rect32 light[2] = {{r.right - 1, r.top + 1, r.right, r.bottom},
                                         {r.left + 1, r.bottom - 1, r.right, r.bottom}};
                Paint_Fill(dc, dark, 2, GetSysColor(COLOR_BTNSHADOW));
                Paint_Fill(dc, light, 2, GetSysColor(COLOR_BTNHIGHLIGHT));
            }
            break;
        }
        case ELE_TABLE:
        case ELE_CELL: {
            if (e->border == 0) break;
            Rect32 r = box;
            if (e->kind == ELE_TABLE)
                Table_CellBounds(d, index, &r);
            else
                Table_CellInnerBounds(d, index, &r);
            Util_RectOffset(&r, -w->h_pos, -w->v_pos);
            Paint_Outline(dc, r);
            break;
        }
        default:
            // On screen form controls are child windows that paint themselves.
            if (forms_by_hand && Paint_IsFormKind(e->kind)) Paint_DrawFormControl(w, e);
            break;
    }
}

void Paint_DrawElements(WindowContext* w, int32_t left, int32_t top, int32_t right, int32_t bottom,
                        int forms_by_hand, int printing) {
    if (!w || !w->current) return;
    Document* d = w->current;
    // Hit testing starts from the first element drawn; at the top of the page that is the first.
    d->first_visible = w->v_pos == 0 ? 0 : -1;
    if (d->line_count <= 0 || d->last_valid_line < 0 || !d->lines || !d->elements || !w->hdc)
        return;
    HDC dc = w->hdc;
    // Lines past the last valid one are not used, and the index is held below line_count in case
    // that marker is larger.
    int32_t last_line = d->last_valid_line < d->line_count ? d->last_valid_line : d->line_count - 1;

    Palette_Select(dc);
    // These settings are saved because each element changes the font and colour and does not put
    // them back. They are restored together after the floats.
    COLORREF old_text = SetTextColor(dc, d->text_color);
    COLORREF old_bk = SetBkColor(dc, Prefs_GetBackgroundColor());
    int old_mode = SetBkMode(dc, TRANSPARENT);
    UINT old_align = SetTextAlign(dc, TA_LEFT | TA_TOP);
    HGDIOBJ old_font = GetCurrentObject(dc, OBJ_FONT);

    Rect32 area = {left, top, right, bottom};
    // The caller gives the rectangle in view coordinates. Adding the scroll position makes it
    // comparable with line and element positions: at v_pos 500, a top of 20 becomes 520.
    Util_RectOffset(&area, w->h_pos, w->v_pos);

    const LineRecord* lines = d->lines;
    // If no line reaches down to the area, the walk starts at the last valid line. Both searches
    // stop at the first match, so they rely on the lines being ordered from top to bottom.
    int32_t first_line = last_line;
    for (int32_t i = 0; i <= last_line; ++i)
        if (lines[i].bottom >= area.top) {
            first_line = i;
            break;
        }
    int32_t last_element = lines[last_line].last_element;
    for (int32_t i = first_line; i <= last_line; ++i)
        if (lines[i].top > area.bottom) {
            // When no line meets the rectangle, the walk ends with the line it started on.
            last_element = lines[i > first_line ? i - 1 : first_line].last_element;
            break;
        }

    // The step count ends the walk after element_count elements, so a chain of next links that
    // loops back cannot hang the painting.
    int32_t steps = d->element_count;
    for (int32_t i = lines[first_line].first_element; Doc_ElementAt(d, i) && steps-- > 0;
         i = d->elements[i].next) {
        Paint_FlowElement(w, d, i, &area, forms_by_hand, printing);
        if (last_element > 0 && i == last_element) break;
    }

    // Floats go last, over the flow.
    steps = d->element_count;
    for (FloatNode* n = d->floats; n && steps-- > 0; n = n->next) {
        if (!Doc_ElementAt(d, n->element)) continue;
        Element* e = &d->elements[n->element];
        Rect32 box = Paint_Box(e);
        if (!Paint_Meets(&box, &area)) continue;
        if (d->first_visible < 0) d->first_visible = n->element;
        Paint_SelectFont(dc, d, e);
        // Only images are painted from the float list. Any other float that meets the area can
        // still become the first visible element.
        if (e->kind == ELE_IMAGE || e->kind == ELE_IMAGE_INPUT)
            Paint_DrawImageElement(w, e, printing);
    }

    SetTextColor(dc, old_text);
    SetBkMode(dc, old_mode);
    SetBkColor(dc, old_bk);
    SetTextAlign(dc, old_align);
    if (old_font) SelectObject(dc, old_font);

    // While the user drags, the selection code draws the highlight itself.
    if (!printing && !w->mouse_selection)
        Paint_InvalidateSelection(w, {d->sel_start_element, d->sel_start_offset},
                                  {d->sel_end_element, d->sel_end_offset}, 1);
}

void Paint_DrawSelectedRun(WindowContext* w, int32_t index, int32_t first, int32_t last) {
    if (!w || !w->hdc || !Doc_ElementAt(w->current, index)) return;
    Document* d = w->current;
    Element* e = &d->elements[index];
    if (e->kind != ELE_TEXT) return;
    int32_t length = e->text_length;
    // Both ends are inclusive, and a negative or too large last means the end of the run. With a
    // length of 10, first = 3 and last = -1, characters 3 to 9 are drawn, 7 in all.
    if (first < 0) first = 0;
    if (first >= length) return;
    if (last < 0 || last >= length) last = length - 1;
    if (last < first) return;
    HDC dc = w->hdc;
    FontCacheEntry* font = Font_ForElement(d, e);
    GdiSelection run_font(dc, font ? font->font : nullptr);
    // Opaque mode makes the text call paint the highlight colour behind the letters, so no
    // separate fill is needed.
    int old_mode = SetBkMode(dc, OPAQUE);
    COLORREF old_text = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    COLORREF old_bk = SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    Size32 before;
    // The width of the characters before first gives the horizontal start of the highlighted part.
    // It must be measured after the font is selected, or the highlight would not line up with the
    // text beneath.
    Util_MeasureText(dc, Pool_Pointer(&d->pool, e->text_offset), first, &before);
    Paint_DrawRun(d, font, e->text_offset + first, last - first + 1, dc,
                  e->left + before.width - w->h_pos, e->top - w->v_pos, nullptr, 0);
    SetTextColor(dc, old_text);
    SetBkColor(dc, old_bk);
    SetBkMode(dc, old_mode);
}

void Paint_InvalidateSelection(WindowContext* w, TextPosition from, TextPosition to, int mode) {
    if (!w || from.element < 0) return;
    if (mode == 0) {
        // Without a window, invalidating would reach every window on the desktop.
        if (!w->doc_window) return;
        // A null region makes InvalidateRgn mark the whole client area, so an empty or failed
        // selection region repaints everything. The window system does not take ownership of the
        // region, so it is deleted here.
        HRGN region = Paint_SelectionRegion(w, from, to);
        InvalidateRgn(w->doc_window, region, TRUE);
        if (region) DeleteObject(region);
        UpdateWindow(w->doc_window);
        return;
    }
    Document* d = w->current;
    if (!Doc_ElementAt(d, from.element)) return;
    // The end position's character is not selected: an end at offset 0 takes nothing of its
    // element.
    if (from.element == to.element) {
        // From offset 3 to offset 7 draws characters 3 to 6. Equal offsets are an empty selection
        // and draw nothing.
        if (to.offset > from.offset)
            Paint_DrawSelectedRun(w, from.element, from.offset, to.offset - 1);
        return;
    }
    int32_t steps = d->element_count;
    // The walk only follows next links, so from must come before to in the chain. If to is not
    // met, the highlight runs to the end of the chain or until the step count is used up.
    for (int32_t i = from.element; Doc_ElementAt(d, i) && steps-- > 0; i = d->elements[i].next) {
        if (i == from.element) {
            Paint_DrawSelectedRun(w, i, from.offset, -1);
        } else if (i == to.element) {
            if (to.offset > 0) Paint_DrawSelectedRun(w, i, 0, to.offset - 1);
            break;
        } else {
            Paint_DrawSelectedRun(w, i, 0, -1);
        }
    }
}

static int32_t Paint_PrefixWidth(HDC dc, Document* d, Element* e, int32_t n) {
    // An offset past the end counts as the end of the run, giving its full width. The element's
    // font must already be selected in dc.
    if (n > e->text_length) n = e->text_length;
    Size32 size;
    Util_MeasureText(dc, Pool_Pointer(&d->pool, e->text_offset), n, &size);
    return size.width;
}

// Builds the selected text's shape in client coordinates. The caller owns the region and must
// delete it; null means that nothing selected is visible or that a step failed.
HRGN Paint_SelectionRegion(WindowContext* w, TextPosition from, TextPosition to) {
    if (!w || from.element < 0 || !w->current || !w->current->elements || !w->doc_window)
        return nullptr;
    Document* d = w->current;
    RECT client;
    if (!GetClientRect(w->doc_window, &client)) return nullptr;
    Rect32 area = {client.left, client.top, client.right, client.bottom};
    Util_RectOffset(&area, w->h_pos, w->v_pos);
    HDC dc = GetDC(w->doc_window);
    if (!dc) return nullptr;
    HGDIOBJ old_font = GetCurrentObject(dc, OBJ_FONT);
    HRGN region = nullptr;
    bool inside = false;
    int32_t steps = d->element_count;
    for (int32_t i = 0; Doc_ElementAt(d, i) && steps-- > 0; i = d->elements[i].next) {
        Element* e = &d->elements[i];
        bool is_from = i == from.element, is_to = i == to.element;
        // The flag is set before the element is handled and cleared after it, so both end elements
        // are included along with those between them.
        if (is_from) inside = true;
        Rect32 box = Paint_Box(e);
        if (e->kind == ELE_TEXT && (inside || is_to) && Paint_Meets(&box, &area)) {
            // Only the two end elements are measured and need their font. Those in between use
            // their full boxes.
            if (is_from || is_to) Paint_SelectFont(dc, d, e);
            if (is_from && from.offset != 0) box.left += Paint_PrefixWidth(dc, d, e, from.offset);
            // The right edge is measured from e->left because box.left may just have moved. For
            // offsets 3 to 7 in one element, the piece runs from the width of 3 characters to the
            // width of 7.
            if (is_to) box.right = e->left + Paint_PrefixWidth(dc, d, e, to.offset);
            Util_RectOffset(&box, -w->h_pos, -w->v_pos);
            HRGN piece = CreateRectRgn(box.left, box.top, box.right, box.bottom);
            // The first piece becomes the result itself, and later ones are merged into it and
            // then deleted. That way one region handle remains at the end.
            if (piece && !region) {
                region = piece;
            } else if (piece) {
                CombineRgn(region, region, piece, RGN_OR);
                DeleteObject(piece);
            }
        }
        if (is_to) inside = false;
    }
    // The old font goes back before the context is released, so the window's context is not
    // returned with a cached font still selected.
    SelectObject(dc, old_font);
    ReleaseDC(w->doc_window, dc);
    if (!region) return nullptr;
    HRGN clip = CreateRectRgnIndirect(&client);
    // Elements may reach past the window's edges, so the region is cut to the client area. If
    // nothing is left or the cut fails, the region is deleted and null is returned.
    int kind = clip ? CombineRgn(region, region, clip, RGN_AND) : ERROR;
    if (clip) DeleteObject(clip);
    if (kind == NULLREGION || kind == ERROR) {
        DeleteObject(region);
        return nullptr;
    }
    return region;
}

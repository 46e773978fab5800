// Text measurement through a replaceable table of functions.
#include "browser/core/measure.h"

#include <cstring>
#include <unordered_map>

// GetTextExtentPoint32 rather than DrawText with DT_CALCRECT: DrawText stops measuring after
// 1024 characters on some systems, while the extent call takes a run of any length.
static int32_t Measure_ExtentTextExtent(HDC dc, const char* text, int32_t length, Size32* out) {
    SIZE size;
    if (!GetTextExtentPoint32A(dc, text, length, &size)) return 0;
    out->width = size.cx;
    out->height = size.cy;
    return 1;
}

// The advance widths of the fonts the font cache made, read once per font: for a single-byte
// font without overhang on the screen, their sum is what the extent call answers, without a
// call into the window system per measurement (layout measures a great many runs).
namespace {
struct WidthTable {
    int16_t state;  // 0 not read yet, 1 usable, 2 not usable (measured by the extent call)
    int32_t height;
    int32_t widths[256];
};
std::unordered_map<HFONT, WidthTable> s_widths;
// The table looked up last: runs of one font follow each other.
HFONT s_last_font;
WidthTable* s_last_table;

bool Measure_IsMultiByte(BYTE charset) {
    return charset == SHIFTJIS_CHARSET || charset == HANGUL_CHARSET || charset == JOHAB_CHARSET ||
           charset == GB2312_CHARSET || charset == CHINESEBIG5_CHARSET;
}

void Measure_ReadWidths(HDC dc, WidthTable* t) {
    t->state = 2;
    TEXTMETRICA tm;
    SIZE one;
    if (!GetTextMetricsA(dc, &tm) || tm.tmOverhang != 0 || Measure_IsMultiByte(tm.tmCharSet))
        return;
    INT widths[256];
    if (!GetCharWidth32A(dc, 0, 255, widths) || !GetTextExtentPoint32A(dc, "x", 1, &one)) return;
    for (int i = 0; i < 256; ++i) t->widths[i] = widths[i];
    t->height = one.cy;
    t->state = 1;
}

// The table of the font when it serves this context: the screen, unscaled, with no extra
// spacing between characters. `read` lets a table not read yet be read from the context, whose
// current font the font must then be.
const WidthTable* Measure_WidthsOf(HDC dc, HFONT font, bool read) {
    if (s_widths.empty()) return nullptr;
    if (font != s_last_font || !s_last_table) {
        auto it = s_widths.find(font);
        if (it == s_widths.end()) return nullptr;
        s_last_font = font;
        s_last_table = &it->second;
    }
    WidthTable* t = s_last_table;
    if (GetMapMode(dc) != MM_TEXT || GetTextCharacterExtra(dc) != 0) return nullptr;
    // A context's device does not change; asking for it is a call into the window system.
    // (A handle names one context at a time: its value is not given again at once.)
    static HDC s_display;
    if (dc != s_display) {
        if (GetDeviceCaps(dc, TECHNOLOGY) != DT_RASDISPLAY) return nullptr;
        s_display = dc;
    }
    if (t->state == 0) {
        if (!read) return nullptr;
        Measure_ReadWidths(dc, t);
    }
    return t->state == 1 ? t : nullptr;
}

const WidthTable* Measure_WidthsFor(HDC dc) {
    if (s_widths.empty()) return nullptr;
    return Measure_WidthsOf(dc, static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)), true);
}

void Measure_Sum(const WidthTable* t, const char* text, int32_t length, Size32* out) {
    int64_t width = 0;
    for (int32_t i = 0; i < length; ++i) width += t->widths[(unsigned char)text[i]];
    out->width = width > INT32_MAX ? INT32_MAX : (int32_t)width;
    out->height = t->height;
}
}  // namespace

void Measure_TrackFont(HFONT font) {
    if (font) s_widths[font] = WidthTable{};
}

void Measure_ForgetFont(HFONT font) {
    s_widths.erase(font);
    s_last_font = nullptr;
    s_last_table = nullptr;
}

static int32_t Measure_GdiTextExtent(HDC dc, const char* text, int32_t length, Size32* out) {
    const WidthTable* t = Measure_WidthsFor(dc);
    if (!t) return Measure_ExtentTextExtent(dc, text, length, out);
    Measure_Sum(t, text, length, out);
    return 1;
}

static int32_t Measure_GdiTextMetrics(HDC dc, TEXTMETRICA* out) {
    return GetTextMetricsA(dc, out) ? 1 : 0;
}

const MeasureMethods Measure_GdiMethods = {Measure_GdiTextExtent, Measure_GdiTextMetrics};
const MeasureMethods Measure_ExtentMethods = {Measure_ExtentTextExtent, Measure_GdiTextMetrics};
static const MeasureMethods* s_methods = &Measure_GdiMethods;

const MeasureMethods* Measure_GetMethods() { return s_methods; }

void Measure_SetMethods(const MeasureMethods* methods) {
    s_methods = methods ? methods : &Measure_GdiMethods;
}

int32_t Measure_TextExtentInFont(HDC dc, HFONT font, const char* text, int32_t length,
                                 Size32* out) {
    if (s_methods != &Measure_GdiMethods || !dc || !font) return 0;
    const WidthTable* t = Measure_WidthsOf(dc, font, false);
    if (!t) return 0;
    if (length <= 0 || !text) {
        out->width = out->height = 0;  // as Util_MeasureText answers
        return 1;
    }
    Measure_Sum(t, text, length, out);
    return 1;
}

int32_t Measure_TextExtent(HDC dc, const char* text, int32_t length, Size32* out) {
    if (s_methods->text_extent(dc, text, length, out)) return 1;
    out->width = out->height = 0;
    return 0;
}

int32_t Measure_TextMetrics(HDC dc, TEXTMETRICA* out) {
    if (s_methods->text_metrics(dc, out)) return 1;
    memset(out, 0, sizeof *out);
    return 0;
}

int32_t Util_MeasureText(HDC dc, const char* text, int32_t length, Size32* out) {
    if (!out) return 1;
    out->width = out->height = 0;
    if (length <= 0 || !text) return 1;
    Measure_TextExtent(dc, text, length, out);
    return 1;
}

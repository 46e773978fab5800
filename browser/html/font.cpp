// The font cache and the printer copy of the style sheet.
#include "browser/html/font.h"

#include <cstdio>
#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/document.h"
#include "browser/core/hash.h"
#include "browser/core/measure.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/html/element.h"
#include "browser/html/style.h"
#include "browser/resource.h"
#include "browser/services.h"
#include "platform/gdi/gdi.h"

// Key: the font key; data: the FontCacheEntry. Created on first use, kept until Font_FreeAll.
static HashTable* s_cache;

// Point sizes for a base of 9 points: FONT sizes 1 to 7, then the headings 1 to 6.
static const int32_t kPointSizes[13] = {9, 10, 12, 14, 18, 24, 36, 24, 20, 18, 16, 14, 12};

// A quotient rounded to single precision. The x87 unit keeps intermediates wider unless they
// pass through memory, so the store must not be optimised away.
static float Font_Single(float value) {
    volatile float stored = value;
    return stored;
}

// A length times a single-precision factor, the product kept wider and truncated toward zero:
// at 300 dpi (a factor of 4.1666665) a length of 12 gives 49, not 50.
static int32_t Font_ScaleBy(int32_t value, float factor) {
    return (int32_t)((double)value * (double)factor);
}

int32_t Font_PointSize(int32_t size_index, int32_t base_points) {
    if (size_index < 1) size_index = 1;
    // The table ends at the smallest heading; a larger index would read past it.
    if (size_index > 13) size_index = 13;
    const float ratio = Font_Single((float)base_points / 9.0f);
    return Font_ScaleBy(kPointSizes[size_index - 1], ratio);
}

static const char* Font_FaceFor(uint8_t flags) {
    if (flags & SF_FIXED) return Prefs.font_monospace;
    if (flags & SF_HEADING) return Prefs.font_header;
    return Prefs.font_main;
}

void Font_BuildKey(char* out, size_t size, uint8_t flags, int32_t points, int32_t resolution,
                   Atom charset) {
    const char* name = Atom_Name(charset);
    snprintf(out, size, "%s,%x,%d,%d,%s", Font_FaceFor(flags), (unsigned)flags, (int)points,
             (int)resolution, name ? name : "");
}

static void Font_FreeEntry(FontCacheEntry* entry) {
    if (entry->font) {
        Measure_ForgetFont(entry->font);
        DeleteObject(entry->font);
    }
    Mem_Free(entry);
}

int32_t Font_CacheInsert(const char* key, FontCacheEntry* entry) {
    if (!s_cache) s_cache = Hash_New();
    if (!s_cache) return -1;
    return Hash_Insert(s_cache, key, nullptr, reinterpret_cast<int32_t>(entry));
}

static void Font_FillLogFont(LOGFONTA* lf, uint8_t flags, int32_t points, int32_t resolution,
                             Atom charset) {
    memset(lf, 0, sizeof *lf);
    // A negative height asks for that character height rather than that cell height.
    lf->lfHeight = -MulDiv(points, resolution, 72);
    lf->lfWeight = (flags & SF_BOLD) ? FW_BOLD : FW_NORMAL;
    lf->lfItalic = (flags & SF_ITALIC) ? 1 : 0;
    lf->lfUnderline = (flags & SF_UNDERLINE) ? 1 : 0;
    lf->lfStrikeOut = (flags & SF_STRIKE) ? 1 : 0;
    const char* name = Atom_Name(charset);
    lf->lfCharSet = (name && strcmp(name, "x-sjis") == 0) ? SHIFTJIS_CHARSET : 0;
    Str_CopyN(lf->lfFaceName, Font_FaceFor(flags), LF_FACESIZE - 1);
}

int32_t Font_Get(FontStyle style, int32_t base_points, Atom charset, int32_t resolution) {
    // Fixed-pitch text is set one size smaller.
    const int32_t index = (style.flags & SF_FIXED) ? style.size - 1 : style.size;
    const int32_t points = Font_PointSize(index, base_points);
    char key[512];  // a charset name from a page may be long; a cut key would merge fonts
    Font_BuildKey(key, sizeof key, style.flags, points, resolution, charset);

    if (!s_cache) s_cache = Hash_New();
    int32_t found = Hash_Find(s_cache, key, nullptr, nullptr);
    if (found >= 0) return found;

    FontCacheEntry* entry = static_cast<FontCacheEntry*>(Mem_Alloc(sizeof(FontCacheEntry)));
    if (!entry) return found;
    Font_FillLogFont(&entry->logical_font, style.flags, points, resolution, charset);
    entry->font = CreateFontIndirectA(&entry->logical_font);
    Measure_TrackFont(entry->font);
    // Metrics come from the screen (through the measuring seam), also for printer resolutions.
    // Without a font they are those of the context's own font, which measurement then uses.
    if (GdiWindowDC screen(nullptr); screen) {
        GdiSelection font(screen, entry->font);
        Measure_TextMetrics(screen, &entry->metrics);
    }
    int32_t index_in_cache = Font_CacheInsert(key, entry);
    // Nobody can reach an entry the cache does not hold.
    if (index_in_cache < 0) Font_FreeEntry(entry);
    return index_in_cache;
}

static FontCacheEntry* Font_Entry(int32_t index) {
    int32_t data = 0;
    if (Hash_GetByIndex(s_cache, index, nullptr, nullptr, &data) < 0) return nullptr;
    return reinterpret_cast<FontCacheEntry*>(data);
}

// Bumped whenever the cache is freed: font indexes given out before then name nothing now.
static uint32_t s_generation = 1;

FontCacheEntry* Font_ForElement(Document* doc, Element* element) {
    if (!doc || !element) return nullptr;
    if (doc->font_generation == 0) {
        doc->font_generation = s_generation;  // no index was given to this Document yet
    } else if (doc->font_generation != s_generation) {
        // Indexes from an earlier cache would pick a wrong font: forget them all.
        Doc_ForEachElement(doc, [](int32_t, Element& e) { e.font_index = -1; });
        element->font_index = -1;
        doc->font_generation = s_generation;
    }
    if (!s_cache || element->font_index < 0) {
        FontStyle style = {element->font_size, element->style_flags};
        if (Prefs.anchor_underline && (element->flags & ELF_LINK)) style.flags |= SF_UNDERLINE;
        element->font_index =
            (int16_t)Font_Get(style, doc->base_font_size, doc->charset, doc->resolution);
    }
    return Font_Entry(element->font_index);
}

static int32_t Font_ScreenResolution() {
    HDC dc = GetDC(nullptr);
    int32_t r = dc ? GetDeviceCaps(dc, LOGPIXELSY) : 96;
    if (dc) ReleaseDC(nullptr, dc);
    return r;
}

static FontCacheEntry* Font_Default(Document* doc, uint8_t flags) {
    const FontStyle style = {3, flags};
    int32_t index;
    if (doc)
        index = Font_Get(style, doc->base_font_size, doc->charset, doc->resolution);
    else
        index = Font_Get(style, Util_FontSizePoints(Prefs.display_text_size), Doc_DefaultCharset(),
                         Font_ScreenResolution());
    return Font_Entry(index);
}

FontCacheEntry* Font_DocumentDefault(Document* doc) { return Font_Default(doc, 0); }

FontCacheEntry* Font_DocumentDefaultFixed(Document* doc) { return Font_Default(doc, SF_FIXED); }

int Font_FreeAll() {
    if (!s_cache) return 0;
    for (int32_t i = 0; i < Hash_Count(s_cache); ++i) {
        FontCacheEntry* entry = Font_Entry(i);
        if (entry) Font_FreeEntry(entry);
    }
    int result = Hash_FreeContents(s_cache);
    Mem_Free(s_cache);
    s_cache = nullptr;
    ++s_generation;
    return result;
}

StyleSheet* Style_CopySheet(const StyleSheet* sheet) {
    if (!sheet) return nullptr;
    StyleSheet* copy = static_cast<StyleSheet*>(Mem_Alloc(sizeof(StyleSheet)));
    if (!copy) return nullptr;
    copy->left_margin = sheet->left_margin;
    copy->top_margin = sheet->top_margin;
    copy->third = sheet->third;
    copy->control_gap = sheet->control_gap;
    copy->line_unit = sheet->line_unit;
    copy->indent_unit = sheet->indent_unit;
    copy->seventh = sheet->seventh;
    copy->eighth = sheet->eighth;
    copy->resolution = sheet->resolution;
    copy->tab_unit = sheet->tab_unit;
    for (int i = 0; i < STYLE_COUNT; ++i) {
        if (!sheet->styles[i]) continue;
        ElementStyle* style = Style_New();
        if (!style) {
            // Readers index the styles without checking them: a copy is whole or not at all.
            Style_FreeAll(copy);
            Mem_Free(copy);
            return nullptr;
        }
        *style = *sheet->styles[i];
        copy->styles[i] = style;
    }
    return copy;
}

StyleSheet* Style_ScaleSheetForPrinter(int32_t resolution) {
    StyleSheet* copy = Style_CopySheet(Style_GetSheet());
    if (!copy) return nullptr;
    const float x = Font_Single((float)resolution / 72.0f);
    int32_t* lengths[] = {&copy->left_margin, &copy->top_margin, &copy->third,
                          &copy->control_gap, &copy->line_unit,  &copy->indent_unit,
                          &copy->seventh,     &copy->eighth,     &copy->tab_unit};
    for (int32_t* length : lengths) *length = Font_ScaleBy(*length, x);
    copy->resolution = resolution;
    return copy;
}

void Style_MeasureTabUnit(StyleSheet* sheet) {
    if (!sheet) return;
    FontCacheEntry* font = Font_DocumentDefaultFixed(nullptr);
    if (!font) {
        sheet->tab_unit = 20;
        return;
    }
    GdiWindowDC dc(nullptr);
    if (!dc) {
        sheet->tab_unit = 20;
        return;
    }
    GdiSelection fixed(dc, font->font);
    Size32 size = {};
    const char* digits = App_LoadString(IDS_TAB_MEASURE);
    Util_MeasureText(dc, digits, (int32_t)strnlen(digits, 8), &size);
    sheet->tab_unit = size.width;
}

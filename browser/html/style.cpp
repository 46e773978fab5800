// The program's style sheet.
#include "browser/html/style.h"

#include "browser/core/mem.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/services.h"

// Builds and owns the one style sheet shared through this pointer. Style_CreateSheet allocates it,
// has Style_SetDefaults fill it from a constant table, then measures the tab unit and derives the
// limit from it. Readers get the pointer from Style_GetSheet until Style_FreeSheet releases the
// styles and the sheet.
static StyleSheet* s_current;

namespace {
struct StyleDefault {
    int16_t wrap, collapse;
    int32_t before, after, indent;
    uint8_t size, flags;
};

constexpr uint8_t kHeading = SF_BOLD | SF_HEADING;

// The row number is the style number, so the order must match the style constants. A row missing
// at the end would be zero-filled without a compile error.
const StyleDefault kDefaults[STYLE_COUNT] = {
    {1, 1, 0, 0, 0, 3, 0},          // normal text
    {1, 1, 1, 1, 0, 8, kHeading},   // H1
    {1, 1, 1, 1, 0, 9, kHeading},   // H2
    {1, 1, 1, 1, 0, 10, kHeading},  // H3
    {1, 1, 1, 1, 0, 11, kHeading},  // H4
    {1, 1, 1, 1, 0, 12, kHeading},  // H5
    {1, 1, 1, 1, 0, 13, kHeading},  // H6
    {1, 1, 1, 1, 0, 3, 0},          // H7
    {0, 0, 0, 0, 0, 3, SF_FIXED},   // LISTING
    {1, 0, 0, 0, 0, 3, SF_FIXED},   // XMP
    {1, 0, 0, 0, 0, 3, SF_FIXED},   // PLAINTEXT
    {0, 0, 0, 0, 0, 3, SF_FIXED},   // PRE and text/plain
    {1, 1, 0, 0, 0, 3, 0},          // ADDRESS
    {1, 1, 0, 0, 1, 3, SF_ITALIC},  // BLOCKQUOTE
};
}  // namespace

ElementStyle* Style_New() { return static_cast<ElementStyle*>(Mem_Alloc(sizeof(ElementStyle))); }

void Style_Free(ElementStyle* style) { Mem_Free(style); }

// Frees the styles but not the sheet. Clearing each slot makes a second call harmless.
void Style_FreeAll(StyleSheet* sheet) {
    if (!sheet) return;
    for (ElementStyle*& style : sheet->styles) {
        Style_Free(style);
        style = nullptr;
    }
}

// Returns 0, or -1 without memory. Style slots must be null on entry, because a failure part-way
// frees every slot, filled or not.
int Style_SetDefaults(StyleSheet* sheet) {
    sheet->left_margin = 10;
    sheet->top_margin = 20;
    sheet->third = 4;
    sheet->control_gap = 4;
    sheet->line_unit = 12;
    sheet->indent_unit = 20;
    sheet->seventh = 30;
    sheet->eighth = 2;
    sheet->resolution = 72;
    for (int i = 0; i < STYLE_COUNT; ++i) {
        ElementStyle* style = Style_New();
        if (!style) {
            // Readers index the styles without checking them, so a sheet is whole or has none.
            Style_FreeAll(sheet);
            return -1;
        }
        const StyleDefault& d = kDefaults[i];
        style->wrap = d.wrap;
        style->collapse = d.collapse;
        style->space_before = d.before;
        style->space_after = d.after;
        style->indent = d.indent;
        style->font_size = d.size;
        style->font_flags = d.flags;
        sheet->styles[i] = style;
    }
    return 0;
}

void Style_CreateSheet() {
    StyleSheet* sheet = static_cast<StyleSheet*>(Mem_Alloc(sizeof(StyleSheet)));
    if (!sheet) return;
    if (Style_SetDefaults(sheet) != 0) {
        Mem_Free(sheet);
        return;
    }
    s_current = sheet;
    Style_MeasureTabUnit(sheet);
    // The limit keeps tab stops within 16-bit reach where the version flag says it must.
    const bool measured = Font_DocumentDefaultFixed(nullptr) != nullptr;
    // The test on tab_unit also prevents a division by zero. A unit of 48 gives 131064 / 48 =
    // 2730, rounded down.
    if (App.version_flag == 0 && measured && sheet->tab_unit > 0)
        sheet->limit = 0x1FFF8 / sheet->tab_unit;
    else
        sheet->limit = 0x7FFF;
}

// Null until a sheet has been created, and again after Style_FreeSheet.
StyleSheet* Style_GetSheet() { return s_current; }

void Style_FreeSheet() {
    if (!s_current) return;
    Style_FreeAll(s_current);
    Mem_Free(s_current);
    s_current = nullptr;
}

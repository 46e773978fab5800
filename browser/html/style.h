// The style sheet of documents: the fixed layout numbers and the fourteen paragraph styles.
#pragma once
#include <cstdint>

// The look of one paragraph style.
struct ElementStyle {
    int16_t wrap;          // 0: lines are not wrapped at the right margin
    int16_t collapse;      // 1: runs of white space collapse; 0: preformatted
    int32_t space_before;  // blank lines added when the style begins
    int32_t space_after;   // blank lines added when the style ends
    int32_t indent;        // indent levels added while the style is in force
    uint8_t font_size;     // logical size: 3 normal, 8 to 13 the headings from large to small
    uint8_t font_flags;    // the StyleFlag set the style starts with (element.h)
};

// Paragraph style indices.
enum StyleIndex : int16_t {
    STYLE_NORMAL = 0,
    STYLE_H1 = 1,  // H1 to H7 are 1 to 7
    STYLE_H7 = 7,
    STYLE_LISTING = 8,
    STYLE_XMP = 9,
    STYLE_PLAINTEXT = 10,
    STYLE_PRE = 11,  // also the whole of a text/plain document
    STYLE_ADDRESS = 12,
    STYLE_BLOCKQUOTE = 13,
    STYLE_COUNT = 14,
};

// Lengths are in pixels at `resolution` dots per inch (72 on the screen, the printer's in a
// printing copy).
struct StyleSheet {
    int32_t left_margin;  // the right margin is the view width less it
    int32_t top_margin;
    int32_t third;        // carried and scaled in printing copies; layout does not read it
    int32_t control_gap;  // free space beside and below form controls
    int32_t line_unit;    // one blank line of vertical space
    int32_t indent_unit;  // one indent level
    int32_t seventh;      // carried and scaled like `third`
    int32_t eighth;       // carried and scaled like `third`
    int32_t resolution;
    int32_t tab_unit;  // width of "12345678" in the document's fixed font
    int32_t limit;
    ElementStyle* styles[STYLE_COUNT];
};

// At start-up: makes the program's one sheet with its defaults and measured tab unit. When
// memory fails there is no current sheet.
void Style_CreateSheet();
// Makes the fourteen styles of a sheet and stores every default: 0, or -1 when a style cannot
// be made (the sheet then holds no styles).
int Style_SetDefaults(StyleSheet* sheet);
// The current sheet, null when there is none.
StyleSheet* Style_GetSheet();
// A zeroed style; null when memory fails.
ElementStyle* Style_New();
void Style_Free(ElementStyle* style);
// Frees the fourteen styles of a sheet (not the sheet).
void Style_FreeAll(StyleSheet* sheet);
// At exit: frees the current sheet and its styles.
void Style_FreeSheet();

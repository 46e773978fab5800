// The records a formatted document is made of: one fixed-size Element per text run, image, rule,
// break, list or table marker and form control, in a huge pool addressed by 32-bit index.
#pragma once
#include <cstdint>

struct ImageEntry;
struct ImageMap;
struct FormControl;

enum ElementKind : int8_t {
    ELE_TEXT = 1,
    ELE_IMAGE = 2,
    ELE_VSPACE = 3,
    ELE_HR = 4,
    ELE_BREAK = 5,
    ELE_LIST_BEGIN = 6,
    ELE_LIST_END = 7,
    ELE_TEXT_INPUT = 9,
    ELE_PASSWORD = 10,
    ELE_CHECKBOX = 11,
    ELE_RADIO = 12,
    ELE_SUBMIT = 13,
    ELE_RESET = 14,
    ELE_SELECT_DROPDOWN = 15,
    ELE_SELECT_LIST = 16,
    ELE_TEXTAREA = 17,
    ELE_INDENT_BEGIN = 18,
    ELE_INDENT_END = 19,
    ELE_FORM_BEGIN = 20,
    ELE_FORM_END = 21,
    ELE_SELECT_MULTIPLE = 22,
    ELE_HIDDEN = 23,
    ELE_TAB = 24,
    ELE_ITEM_BEGIN = 25,
    ELE_ITEM_END = 26,
    ELE_IMAGE_INPUT = 27,
    ELE_CENTER_BEGIN = 29,
    ELE_CENTER_END = 30,
    ELE_CLEAR_LEFT = 31,
    ELE_CLEAR_RIGHT = 32,
    ELE_CLEAR_BOTH = 33,
    ELE_TABLE = 34,
    ELE_TABLE_END = 35,
    ELE_CELL = 36,
    ELE_CELL_END = 37,
    ELE_RESUME = 38,
    ELE_RIGHT_BEGIN = 39,
    ELE_RIGHT_END = 40,
    ELE_END = -1,
};

enum ElementFlag : uint32_t {
    ELF_VISITED = 0x1,
    ELF_LINK = 0x2,
    ELF_NAME = 0x4,
    ELF_ISMAP = 0x8,
    ELF_USEMAP = 0x10,
    ELF_HIGHLIGHT = 0x20,
    ELF_COLOR = 0x40,
    ELF_HR_PERCENT = 0x100,
    ELF_HR_PIXELS = 0x200,
    ELF_HR_NOSHADE = 0x400,
    ELF_CLICKABLE = ELF_LINK | ELF_ISMAP | ELF_USEMAP,
};

enum ElementAlign : uint8_t {
    ALIGN_TOP = 1,
    ALIGN_MIDDLE = 2,
    ALIGN_BOTTOM = 3,
    ALIGN_LEFT = 4,
    ALIGN_RIGHT = 5,
    ALIGN_DOCK_LEFT = 6,
    ALIGN_DOCK_TOP = 7,
    ALIGN_DOCK_RIGHT = 8,
    ALIGN_DOCK_BOTTOM = 9,
    ALIGN_CENTER = 11,
};

enum StyleFlag : uint8_t {
    SF_BOLD = 1,
    SF_ITALIC = 2,
    SF_UNDERLINE = 4,
    SF_FIXED = 8,
    SF_STRIKE = 0x10,
    SF_HEADING = 0x20,
};

// Cell alignments kept in the cell's table data.
enum { CELL_TOP = 1, CELL_MIDDLE = 2, CELL_BOTTOM = 3 };

struct ElementTable {  // kind 34
    int32_t record;    // index in the Document's table-record array
    int32_t end;       // its kind-35 element
    int32_t caption;   // its CAPTION cell, 0 when none
};

struct ElementTableEnd {  // kind 35
    int32_t table;
};

struct ElementCell {  // kind 36
    int32_t end;      // its kind-37 element, once the cell closes
    int32_t table;    // its kind-34 element
    int16_t first_col, after_col, first_row, after_row;
    uint8_t halign;  // ALIGN_LEFT, ALIGN_RIGHT or ALIGN_CENTER
    uint8_t valign;  // CELL_TOP, CELL_MIDDLE or CELL_BOTTOM
    uint8_t outer_style_flags;
};

struct Element {
    int32_t left, top, right, bottom;
    int32_t baseline;
    int8_t kind;
    uint8_t style;
    uint8_t line_count;
    uint8_t border;
    int32_t text_offset;
    int32_t link_offset;
    uint16_t text_length;
    uint16_t link_length;
    int32_t name_offset;
    ImageEntry* image;
    ImageMap* map;
    uint32_t flags;
    uint16_t name_length;
    uint8_t form_method;  // 1 GET, 2 POST
    uint8_t align;
    int16_t font_index;  // -1 until layout chooses one
    FormControl* control;
    int32_t next;
    int32_t previous;
    int16_t list_level;
    int16_t hspace;
    int16_t vspace;
    int16_t rule_width;
    int16_t rule_size;
    uint32_t color;
    uint8_t font_size;
    uint8_t style_flags;
    union {
        ElementTable table;
        ElementTableEnd table_end;
        ElementCell cell;
    } t;
    uint8_t reserved[16];  // keeps the record at its 128 bytes
};

static_assert(sizeof(Element) == 128, "an Element is a 128-byte record");

// The formatter: turns the HTML structured stream's calls into the Elements of a Document, and
// drives the progressive layout while the page arrives.
#pragma once
#include <cstdint>

#include "browser/core/buffer.h"

struct Document;
struct Request;
struct Stream;
struct WindowContext;

enum { FMT_NAME_MAX = 512, FMT_LIST_MAX = 32, FMT_FONT_MAX = 32 };

// One open list: the element number of its tag (OL, UL, DL, DIR, MENU) and its items so far.
struct FmtListEntry {
    int16_t element;
    int16_t items;
};

enum FmtFontFlag : uint8_t { FMT_FONT_SIZE = 1, FMT_FONT_COLOR = 2 };

struct FmtFontEntry {
    uint8_t flags;  // FmtFontFlag
    uint8_t size;   // 1 to 7
    uint32_t color;
};

// One per document being formatted. The forms builders own the fields marked "forms".
struct FormatterState {
    WindowContext* window;
    Document* document;
    int16_t text_run_open;  // further characters extend the current element
    int16_t line_start;     // blanks are dropped while set
    int32_t current_element;
    int32_t previous_element;
    int32_t current_select;  // forms: the SELECT being read, -1 none
    int16_t in_link;
    int16_t highlight;
    char anchor_name[FMT_NAME_MAX + 1];  // waits for the next text or image element
    int32_t link_offset;
    int32_t link_length;
    uint8_t style_index;  // 0 to 13
    uint8_t style_flags;  // StyleFlag
    FmtListEntry list_stack[FMT_LIST_MAX];
    int16_t list_depth;
    char option_text[FMT_NAME_MAX + 1];
    char option_value[FMT_NAME_MAX + 1];
    int16_t option_has_value;
    int16_t option_text_length;
    int16_t option_selected;  // forms
    int16_t option_capture;   // set and cleared by the forms builders
    int16_t in_select;        // forms
    int16_t select_single;    // forms
    int16_t select_multiple;  // forms
    int16_t definition_indent;
    int16_t textarea_capture;  // set and cleared by the forms builders
    int16_t space_suppressed;  // right after a list marker: the next spacing is skipped
    int16_t record_history;
    int16_t title_recorded;
    int16_t option_count;    // forms
    int16_t option_longest;  // forms
    ByteBuffer textarea_text;
    int32_t current_form;  // forms: the FORM element, 0 before the first
    char* fragment;        // own copy of the anchor still to scroll to; null when none or done
    int32_t placeholder_offset;
    int16_t placeholder_length;
    int16_t base_font_size;  // 1 to 7
    FmtFontEntry font_stack[FMT_FONT_MAX];
    int16_t font_depth;
    int16_t paragraph_align;  // 0, ALIGN_CENTER or ALIGN_RIGHT
    // Per document, so two windows formatting at once keep their own text state.
    char last_char;            // the last character added
    char last_line_end;        // the line end handled last in preformatted text, 0 after others
    char before_line_end;      // what was handled just before that line end
    int16_t lists_unrecorded;  // list starts beyond the stack, so their ends pop nothing
};

// Hides the window's Document, creates and shows a new one for the Request. Null when the state
// or the Document cannot be made.
FormatterState* Fmt_Create(WindowContext* window, Request* request, Stream* downstream,
                           ByteBuffer* source);
// Appends an element of the kind filled from the state; its index, or -1 when the element pool
// cannot grow (nothing is appended then).
int32_t Fmt_NewElement(FormatterState* state, int kind);
// Characters appended to the Document's text pool (length 0: a zero-terminated text).
int32_t Fmt_PoolAppend(Document* doc, const char* text, int32_t length);

void Fmt_AddChar(FormatterState* state, char c);
// Starts a new text run with the text; nothing for null.
void Fmt_AddString(FormatterState* state, const char* text);

// Normal end: the Document is complete and laid out. The state is freed.
void Fmt_EndDocument(FormatterState* state);
// End after an error or a stop: the Document stays incomplete. The state is freed.
void Fmt_Free(FormatterState* state);
// The progressive step after each network block.
void Fmt_ScrollToFragment(FormatterState* state);

// Element operations; texts are attribute values or null when absent.
void Fmt_LineBreak(FormatterState* state);
void Fmt_Break(FormatterState* state, const char* clear);
void Fmt_AddVSpace(FormatterState* state, int32_t lines);
void Fmt_Paragraph(FormatterState* state, const char* align);
void Fmt_EndParagraphAlign(FormatterState* state);
void Fmt_SetStyle(FormatterState* state, int index);
void Fmt_SetStyleFlag(FormatterState* state, int on, uint8_t flag);
void Fmt_HighlightBegin(FormatterState* state);
void Fmt_HighlightEnd(FormatterState* state);
void Fmt_CenterBegin(FormatterState* state);
void Fmt_CenterEnd(FormatterState* state);
void Fmt_RightBegin(FormatterState* state);
void Fmt_RightEnd(FormatterState* state);
void Fmt_Anchor(FormatterState* state, const char* href, const char* name);
void Fmt_AnchorEnd(FormatterState* state);
void Fmt_AddRule(FormatterState* state, const char* size, const char* align, const char* width,
                 int noshade);
void Fmt_AddImage(FormatterState* state, const char* src, const char* width, const char* height,
                  const char* align, int ismap, const char* usemap, const char* alt,
                  const char* border, const char* hspace, const char* vspace, const char* dock);
// element: the HTML element number of the list's tag.
void Fmt_ListBegin(FormatterState* state, int element);
void Fmt_ListEnd(FormatterState* state);
void Fmt_ListItem(FormatterState* state);
void Fmt_DefListBegin(FormatterState* state);
void Fmt_DefListEnd(FormatterState* state);
void Fmt_DefTerm(FormatterState* state);
void Fmt_DefItem(FormatterState* state);
void Fmt_BaseFont(FormatterState* state, const char* size);
void Fmt_FontBegin(FormatterState* state, const char* color, const char* face, const char* size);
void Fmt_FontEnd(FormatterState* state);
void Fmt_SetTitle(FormatterState* state, const char* title);
void Fmt_Body(FormatterState* state, const char* alink, const char* background, const char* bgcolor,
              const char* link, const char* text, const char* vlink);
// prompt null: the standard prompt.
void Fmt_IsIndex(FormatterState* state, const char* action, const char* prompt);

// The document's paragraph style of an index (style 0 for one outside 0 to 13; plain text when
// the Document has no sheet).
struct ElementStyle;
const ElementStyle* Fmt_Style(const Document* doc, int index);
// Appends a zero-terminated text cut to what a 16-bit length field holds; 0 for null or empty.
int32_t Fmt_PoolAppendField(Document* doc, const char* text);

// A colour text read from its first hexadecimal digit on as 0xRRGGBB; black without one.
uint32_t Fmt_ParseColor(const char* text);
// An attribute number: decimal after leading blanks with an optional sign, saturated to 32
// bits; 0 without digits or for null.
int32_t Fmt_ParseNumber(const char* text);

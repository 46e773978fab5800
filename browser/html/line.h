// The line formatter: fills one line of a layout with boxes, breaking text between words.
#pragma once
#include <cstdint>

#include "browser/core/measure.h"

struct Document;
struct Element;
struct FontCacheEntry;
struct LayoutState;
struct StyleSheet;
struct TextPool;

// What one Layout_FormatLines call keeps while it walks a line. The table walk reads and steers
// it as well: it names the next Element, resets the count and holds line ends off.
struct LineWalk {
    int32_t x;  // the pen
    int32_t elements_on_line;
    int16_t needs_alignment;  // the result: Line_AlignVertically must run
    int16_t done;
    int32_t previous_index;  // the Element examined before the current one, -1 at the start
    int32_t start_x;
    int32_t next;        // the Element to examine next (its next link unless a table names one)
    int16_t table_mode;  // while set, Elements that end a line do not end it
};

// Formats one line from the state's line first: 1 when Line_AlignVertically must run.
int Layout_FormatLines(Document* doc, LayoutState* state, int32_t start_x);
// Word breaking for a text Element that does not fit. `size` comes in with the run's measured
// size; 1 = the Element (or its leading part, after a split) stays with the width in `size`,
// 0 = the line ends before it.
int Line_BreakText(Element* element, Document* doc, const FontCacheEntry* font, LayoutState* state,
                   int32_t x, int32_t index, int32_t elements_on_line, Size32* size);
// The position just after the first blank at or after `from` and before `end`; else `end`.
int32_t Text_NextBreak(TextPool* pool, int32_t from, int32_t end);
// Copies an Element into a new slot linked right after it: the new index, or -1.
int32_t Element_InsertCopy(Document* doc, int32_t index);
// y + the font's ascent, or the line bottom without a font.
int32_t Line_BaselineFor(const FontCacheEntry* font, const LayoutState* state);
// The size of an image's box before borders.
void Layout_ImageBoxSize(Document* doc, LayoutState* state, const Element* element, Size32* out);
// Centres (mode 1) or right-aligns (mode 2) the line between the margins.
void Line_AlignHorizontally(Document* doc, LayoutState* state, int mode);
// Lines up the text, images and form controls of the line; always 0.
int Line_AlignVertically(Document* doc, LayoutState* state);

// The sheet that layout reads: the Document's, or the default numbers when it has none.
const StyleSheet* Layout_Sheet(const Document* doc);
// Scales a length given at 72 dpi to the sheet's resolution (truncated).
int32_t Layout_Scale(const StyleSheet* sheet, int32_t length);

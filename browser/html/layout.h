// Layout: the working state of a pass that positions a Document's Elements, the line table,
// and the driver that lays a Document out line by line.
#pragma once
#include <windows.h>

#include <cstdint>

// One laid-out line of a Document's line table: the chain from first to last element.
struct LineRecord {
    int32_t first_element;
    int32_t last_element;
    int32_t top;
    int32_t bottom;  // before the leading that follows the line
    int32_t right;   // the largest right edge of this line and every line before it
};

// A floating image that currently pushes a margin in.
struct FloatEntry {
    int32_t saved_margin;
    int32_t new_margin;
    int32_t bottom;
    int32_t side;  // 4 left, 5 right
};

enum { LAYOUT_FLOAT_STACK = 16 };

struct LayoutState {
    HDC dc;  // measuring context; the system font is selected into it for the pass
    int32_t stop_line;
    int32_t line_first;
    int32_t line_last;
    int32_t previous_element;
    int32_t left_margin;
    int32_t y;
    int32_t right_margin;
    int32_t line_bottom;
    int32_t baseline;  // -1 until a text run sets it
    int32_t leading;   // -1 until the first text measured on the line sets it
    int32_t space_added;
    int32_t space_accumulated;
    int16_t indent_level;
    int16_t centering;
    int16_t right_alignment;
    int16_t floats_on_line;
    int16_t left_float_count;
    FloatEntry left_floats[LAYOUT_FLOAT_STACK];
    int16_t right_float_count;
    FloatEntry right_floats[LAYOUT_FLOAT_STACK];
    int16_t pending_clear;  // 1 left, 2 right, 3 both
    int16_t measuring;
    // The font the context is to hold, selected only once something is measured in the
    // context's own font (each selection costs a font lookup): the font of a run measured
    // through its advance widths, or the system font a table cell starts from.
    HGDIOBJ font_pending;
};

struct Document;
struct Element;
struct Rect32;
struct WindowContext;

// Space accumulated at the top of a document or cell, so that no paragraph space goes first.
enum { LAYOUT_TOP_SPACE = 100000 };

// Lays the window's current Document out, going on after its last valid line.
void Layout_Reformat(WindowContext* window);
// Lays the current Document out again from the top.
void Layout_ForceReformat(WindowContext* window);
// Lays the whole Document out from the top into the rectangle (left, top and right count).
void Layout_FormatRange(Document* doc, const Rect32* rect);
// Places the floating images of the line just formatted and pushes them on the float stacks.
void Layout_PlaceFloats(Document* doc, LayoutState* state);
// Ends at most one float per side whose bottom lies above the current y.
void Layout_ExpireFloats(Document* doc, LayoutState* state);
// Room for one more LineRecord: 1, or 0 after reporting that memory ran out.
int Doc_EnsureLineCapacity(Document* doc);
// 1 when a decoded image no longer fits its laid-out box (the last valid line is lowered).
int Layout_ImageSizeChanged(Document* doc, int32_t element);
// Finds the first image whose box no longer fits and lowers the last valid line before it.
int Layout_AnyImageSizeChanged(Document* doc);
// Marks the links that the global history now knows as visited.
void Layout_MarkVisitedLinks(Document* doc);
// Moves a selection position past the end of its text Element into the following ones.
void Sel_NormalizePosition(Document* doc, int32_t* element, int32_t* offset);
// The rectangle in which a horizontal rule (kind 4) is drawn, in document coordinates.
void Rule_Bounds(Rect32* out, const Element* element);

// Drawing one node line of the PCTREE control: tree lines, the expand button, the two pictures,
// the text, the selection, the caret's focus frame and the drop place's frame.
#pragma once
#include <windows.h>

#include "platform/pctree/pctlook.h"
#include "platform/pctree/pctnodes.h"

struct PctLine {
    PctNodes::Shown row;
    bool first_shown;  // the first shown line: no tree line comes from above
    int text_width;
    bool focus;  // the caret's line of a focused control
    bool drop;   // the drop place
};

void PctDraw_Line(HDC dc, const PctNodes& nodes, const PctDefs& defs, const PctLook& look,
                  const PctLine& line, int x_offset, int y);

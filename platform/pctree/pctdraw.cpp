// Paints a PCTREE node line with the tree kit's shared picture, button and line helpers.
#include "platform/pctree/pctdraw.h"

#include <algorithm>

#include "platform/sfttree/sftdraw.h"

// A picture in its slot: clipped to it, centred or at its top left, the slot centred on the line.
static void PctDraw_InSlot(HDC dc, HBITMAP bitmap, int left, int y, int line_height,
                           const PctSlot& slot) {
    BITMAP info;
    if (!bitmap || !GetObject(bitmap, sizeof info, &info)) return;
    int w = std::min((int)info.bmWidth, slot.width), h = std::min((int)info.bmHeight, slot.height);
    int slot_top = y + (line_height - slot.height) / 2;
    int x = slot.center ? left + (slot.width - w) / 2 : left;
    int top = slot.center ? slot_top + (slot.height - h) / 2 : slot_top;
    SftDraw_Picture(dc, bitmap, x, top, w, h);
}

static void PctDraw_Lines(HDC dc, const PctNodes& nodes, const PctLook& look, const PctLine& line,
                          int x_offset, int y, int h) {
    const COLORREF colour = GetSysColor(COLOR_GRAYTEXT);
    const int indent = look.Indent(), half = look.slots[2].width / 2, mid = y + h / 2;
    const PctNodes::Node* node = nodes.Get(line.row.id);
    // Each level's line runs on while the node at that level above this one has a later sibling.
    const PctNodes::Node* at = node;
    for (int level = line.row.level; level >= 0 && at; --level, at = at->parent) {
        int x = level * indent + half - x_offset;
        if (at != node) {
            if (at->next) SftDraw_DottedV(dc, x, y, y + h, colour);
            continue;
        }
        bool above = node->prev || node->parent || !line.first_shown;
        SftDraw_DottedV(dc, x, above ? y : mid, node->next ? y + h : mid + 1, colour);
        SftDraw_DottedH(dc, x, level * indent + look.slots[2].width - x_offset, mid, colour);
    }
}

void PctDraw_Line(HDC dc, const PctNodes& nodes, const PctDefs& defs, const PctLook& look,
                  const PctLine& line, int x_offset, int y) {
    const PctNodes::Node* node = nodes.Get(line.row.id);
    if (!node) return;
    const int h = look.RowHeight();
    const bool has0 = node->picture[0] >= 0, has1 = node->picture[1] >= 0;
    PctBoxes b = look.Layout(line.row.level, has0, has1, line.text_width);

    PctDraw_Lines(dc, nodes, look, line, x_offset, y, h);
    if (node->selected) {
        RECT mark = {(look.text_only_highlight ? b.text_box_left : b.item_left) - x_offset, y,
                     b.item_right - x_offset, y + h};
        // A greyed node's mark is grey, so that it still reads as greyed while selected.
        FillRect(dc, &mark, GetSysColorBrush(node->grayed ? COLOR_GRAYTEXT : COLOR_HIGHLIGHT));
    }
    if (node->micro >= 0) {
        if (defs.HasMicro(node->micro)) {
            HBITMAP bitmap =
                static_cast<HBITMAP>(defs.Micro(node->micro, node->opened, node->grayed));
            PctDraw_InSlot(dc, bitmap, b.micro_left - x_offset, y, h, look.slots[2]);
        } else {
            SftDraw_Button(dc, b.micro_left + look.slots[2].width / 2 - x_offset, y + h / 2,
                           node->opened);
        }
    }
    for (int s = 0; s < 2; ++s)
        if (b.picture_left[s] >= 0)
            PctDraw_InSlot(dc, static_cast<HBITMAP>(defs.Picture(node->picture[s], node->opened)),
                           b.picture_left[s] - x_offset, y, h, look.slots[s]);

    COLORREF text = GetSysColor(node->selected ? COLOR_HIGHLIGHTTEXT
                                : node->grayed ? COLOR_GRAYTEXT
                                               : COLOR_WINDOWTEXT);
    SetTextColor(dc, text);
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, b.text_left - x_offset, y + (h - look.text_height) / 2, node->text.c_str(),
             (int)node->text.size());
    if (line.focus) {
        RECT frame = {b.text_box_left - x_offset, y, b.text_box_right - x_offset, y + h};
        DrawFocusRect(dc, &frame);
    }
    if (line.drop) {
        // A pixel outside the item on either side, so that it keeps clear of the text.
        RECT frame = {b.item_left - 1 - x_offset, y, b.item_right + 1 - x_offset, y + h};
        HBRUSH brush = GetSysColorBrush(COLOR_WINDOWTEXT);
        FrameRect(dc, &frame, brush);
        InflateRect(&frame, -1, -1);
        FrameRect(dc, &frame, brush);
    }
}

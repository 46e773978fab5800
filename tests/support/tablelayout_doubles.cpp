// Stand-ins for table layout, which is not built yet: the table rectangles that painting asks
// for, and the table walk of the line formatter, where a complete TABLE stands in as one empty
// line from the TABLE to its end Element.
#include "support/tablelayout_doubles.h"

#include "browser/core/document.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/html/line.h"
#include "browser/html/table.h"
#include "support/paint_doubles.h"

namespace tablelayoutdoubles {
std::vector<int32_t> formatted;
std::vector<std::pair<int32_t, int32_t>> shifts;
void Reset() {
    formatted.clear();
    shifts.clear();
}
}  // namespace tablelayoutdoubles

static void Bounds(const char* name, Document* doc, int32_t index, Rect32* out) {
    paintdoubles::calls.push_back(std::string(name) + " " + std::to_string(index));
    auto found = paintdoubles::table_bounds.find(index);
    if (found != paintdoubles::table_bounds.end()) {
        *out = found->second;
        return;
    }
    const Element& e = doc->elements[index];
    *out = {e.left, e.top, e.right, e.bottom};
}

void Table_CellBounds(Document* doc, int32_t table, Rect32* out) {
    Bounds("Table_CellBounds", doc, table, out);
}

void Table_CellInnerBounds(Document* doc, int32_t cell, Rect32* out) {
    Bounds("Table_CellInnerBounds", doc, cell, out);
}

int Table_IsComplete(Document* doc, int32_t table) {
    if (!doc || table < 0 || table >= doc->element_count) return 0;
    int32_t end = doc->elements[table].t.table.end;
    return end > 0 && end < doc->element_count && doc->elements[end].kind == ELE_TABLE_END;
}

void Table_FormatElement(Document* doc, LayoutState* state, int32_t index, LineWalk* walk) {
    tablelayoutdoubles::formatted.push_back(index);
    Element& e = doc->elements[index];
    if (e.kind != ELE_TABLE) return;
    if (walk->elements_on_line || !Table_IsComplete(doc, index)) {
        if (walk->previous_index >= 0) state->line_last = walk->previous_index;
        walk->done = 1;
        return;
    }
    Element& end = doc->elements[e.t.table.end];
    e.left = end.left = e.right = end.right = walk->start_x;
    e.top = end.top = e.bottom = end.bottom = state->y;
    state->line_last = e.t.table.end;
    walk->done = 1;
}

void Table_ShiftColumns(Document*, int32_t table, int32_t dx) {
    tablelayoutdoubles::shifts.push_back({table, dx});
}

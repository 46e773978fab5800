// A TABLE stands in as one empty line from the TABLE to its end Element.
#include "support/table_doubles.h"

#include "browser/core/document.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "browser/html/line.h"
#include "browser/html/table.h"

namespace tabledoubles {
std::vector<int32_t> formatted;
std::vector<std::pair<int32_t, int32_t>> shifts;
void Reset() {
    formatted.clear();
    shifts.clear();
}
}  // namespace tabledoubles

int Table_IsComplete(Document* doc, int32_t table) {
    if (!doc || table < 0 || table >= doc->element_count) return 0;
    int32_t end = doc->elements[table].t.table.end;
    return end > 0 && end < doc->element_count && doc->elements[end].kind == ELE_TABLE_END;
}

void Table_FormatElement(Document* doc, LayoutState* state, int32_t index, LineWalk* walk) {
    tabledoubles::formatted.push_back(index);
    Element& e = doc->elements[index];
    if (e.kind != ELE_TABLE) return;
    if (walk->elements_on_line || !Table_IsComplete(doc, index)) {
        if (walk->previous_index >= 0) state->line_last = walk->previous_index;
        walk->done = 1;
        return;
    }
    int32_t end = e.t.table.end;
    e.left = doc->elements[end].left = walk->start_x;
    e.right = doc->elements[end].right = walk->start_x;
    e.top = doc->elements[end].top = state->y;
    e.bottom = doc->elements[end].bottom = state->y;
    state->line_last = end;
    walk->done = 1;
}

void Table_ShiftColumns(Document*, int32_t table, int32_t dx) {
    tabledoubles::shifts.push_back({table, dx});
}

// Stand-ins for the table rectangles of table layout, which is not built yet.
#include "browser/core/document.h"
#include "browser/html/element.h"
#include "browser/html/table.h"
#include "support/paint_doubles.h"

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

/*
 * Logs the layout calls made by the code under test. Reformatting, the image-size check and
 * visited-link marking go to the formatter's log, while the rule's bounds go to the painting log
 * and return the element's own box.
 */
#include "browser/core/mem.h"
#include "browser/html/element.h"
#include "browser/html/layout.h"
#include "support/fmt_doubles.h"
#include "support/paint_doubles.h"

void Layout_Reformat(WindowContext*) { fmtdoubles::calls.push_back("Layout_Reformat"); }

// The rule fills its box.
void Rule_Bounds(Rect32* out, const Element* element) {
    paintdoubles::calls.push_back("Rule_Bounds");
    *out = {element->left, element->top, element->right, element->bottom};
}
int Layout_AnyImageSizeChanged(Document*) {
    fmtdoubles::calls.push_back("Layout_AnyImageSizeChanged");
    return 0;
}
void Layout_MarkVisitedLinks(Document*) { fmtdoubles::calls.push_back("Layout_MarkVisitedLinks"); }

#include "browser/shell/docwin.h"
#include "support/view_doubles.h"

namespace viewdoubles {
int positioned;
int doc_changed;
void Reset() {
    positioned = 0;
    doc_changed = 0;
}
}  // namespace viewdoubles

void GDOC_PositionFormControls(WindowContext*) { ++viewdoubles::positioned; }

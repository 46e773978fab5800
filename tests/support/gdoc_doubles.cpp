/*
 * Counts requests to place the form controls and moves nothing itself.
 */
#include "support/gdoc_doubles.h"

#include "browser/shell/gdoc.h"

namespace gdocdoubles {
int positioned;
void Reset() { positioned = 0; }
}  // namespace gdocdoubles

void GDOC_PositionFormControls(WindowContext*) { ++gdocdoubles::positioned; }

#include "browser/html/layout.h"
#include "support/fmt_doubles.h"

void Layout_Reformat(WindowContext*) { fmtdoubles::calls.push_back("Layout_Reformat"); }

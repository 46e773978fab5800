#include "browser/shell/toolbar.h"
#include "support/view_doubles.h"

void TBar_NotifyDocChanged(WindowContext*) { ++viewdoubles::doc_changed; }

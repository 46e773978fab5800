#include "browser/shell/toolbar.h"
#include "support/view_doubles.h"

void TBar_NotifyDocChanged(WindowContext*) { ++viewdoubles::doc_changed; }
void URLBar_AddToHistory(WindowContext*, const char* url) { viewdoubles::url_bar.push_back(url); }

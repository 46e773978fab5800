// The toolbar strip's calls from the document and navigation code are recorded in the tests of
// those modules (the strip's own tests set these entries aside).
#include "support/doubles.h"
#include "support/tables.h"
#include "support/view_doubles.h"

static void DocChanged(WindowContext*) { ++viewdoubles::doc_changed; }
static void AddToHistory(WindowContext*, const char* url) { viewdoubles::url_bar.push_back(url); }
static int AnimateGlobe(WindowContext* w, int on) {
    doubles::globe.push_back({w, on});
    int was = doubles::globe_on[w];
    doubles::globe_on[w] = on;
    return was;
}

static const bool s_recorded = [] {
    ShellServices& s = tables::Shell();
    s.TBar_AnimateGlobe = AnimateGlobe;
    s.TBar_NotifyDocChanged = DocChanged;
    s.URLBar_AddToHistory = AddToHistory;
    tables::Apply();
    return true;
}();

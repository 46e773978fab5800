// The toolbar strip's calls from the document and navigation code are recorded in the tests of
// those modules (the strip's own tests turn the hooks off).
#include "browser/shell/toolbar.h"
#include "support/doubles.h"
#include "support/view_doubles.h"

static void DocChanged(WindowContext*) { ++viewdoubles::doc_changed; }
static void AddToHistory(WindowContext*, const char* url) { viewdoubles::url_bar.push_back(url); }
static int AnimateGlobe(WindowContext* w, int on) {
    doubles::globe.push_back({w, on});
    int was = doubles::globe_on[w];
    doubles::globe_on[w] = on;
    return was;
}

const TBar_Hooks viewdoubles::toolbar_hooks = {AnimateGlobe, DocChanged, AddToHistory};
static const bool s_installed = (TBar_SetHooks(&viewdoubles::toolbar_hooks), true);

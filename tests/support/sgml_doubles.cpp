/*
 * SGML_New keeps its four arguments in globals, replacing those of the call before, and does so
 * even when `fail` makes it return null, so a test can check what was asked for either way.
 */
#include "support/sgml_doubles.h"

#include "browser/html/sgml.h"
#include "support/present_doubles.h"

namespace sgmldoubles {
bool fail;
WindowContext* window;
const HTMLDtd* dtd;
StructuredStream* target;
Request* request;
void Reset() {
    fail = false;
    window = nullptr;
    dtd = nullptr;
    target = nullptr;
    request = nullptr;
}
}  // namespace sgmldoubles

// Returns presentdoubles::StreamOf("SGMLParser").
Stream* SGML_New(WindowContext* window, const HTMLDtd* dtd, StructuredStream* target,
                 Request* request) {
    sgmldoubles::window = window;
    sgmldoubles::dtd = dtd;
    sgmldoubles::target = target;
    sgmldoubles::request = request;
    return sgmldoubles::fail ? nullptr : presentdoubles::StreamOf("SGMLParser");
}

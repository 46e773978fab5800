// The save-to-disk writer is not available: content that would be saved (for a helper or on
// the user's choice) is reported and the load ends without a document.
#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/request.h"
#include "browser/net/filewriter.h"

enum { IDS_SAVE_NOT_AVAILABLE = 25017 };

static Stream* Refuse(WindowContext* window, Request* request) {
    const char* url = request && request->dest && request->dest->working_url
                          ? request->dest->working_url
                          : "";
    Err_Report(window, IDS_SAVE_NOT_AVAILABLE, url, nullptr);
    return nullptr;
}

Stream* FileWriter_NewForHelper(WindowContext* window, Request* request, void*, Atom, Atom,
                                Stream*) {
    return Refuse(window, request);
}
Stream* FileWriter_NewAsk(WindowContext* window, Request* request, void*, Atom, Atom, Stream*) {
    return Refuse(window, request);
}

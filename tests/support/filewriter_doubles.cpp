// Recorders in place of the save-to-disk writer's converters.
#include "browser/net/filewriter.h"
#include "support/present_doubles.h"
#include "support/tables.h"

// Logged under the table entry's name, without the prefix, so a test looks for the name that
// callers use.
static Stream* Rec_FileWriter_NewForHelper(WindowContext* w, Request* r, void* extra, Atom type,
                                           Atom format, Stream* sink) {
    return presentdoubles::Record("FileWriter_NewForHelper", w, r, extra, type, format, sink);
}
static Stream* Rec_FileWriter_NewAsk(WindowContext* w, Request* r, void* extra, Atom type,
                                     Atom format, Stream* sink) {
    return presentdoubles::Record("FileWriter_NewAsk", w, r, extra, type, format, sink);
}

// Puts both recorders into the table during static initialization. The Apply call has to come
// after the entries are set, and the returned value only gives the constant something to hold.
static const bool s_registered = [] {
    tables::FileWriter().FileWriter_NewForHelper = Rec_FileWriter_NewForHelper;
    tables::FileWriter().FileWriter_NewAsk = Rec_FileWriter_NewAsk;
    tables::Apply();
    return true;
}();

#include "browser/net/filewriter.h"
#include "support/present_doubles.h"

Stream* FileWriter_NewForHelper(WindowContext* w, Request* r, void* extra, Atom type,
                                Atom format, Stream* sink) {
    return presentdoubles::Record("FileWriter_NewForHelper", w, r, extra, type, format, sink);
}
Stream* FileWriter_NewAsk(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                          Stream* sink) {
    return presentdoubles::Record("FileWriter_NewAsk", w, r, extra, type, format, sink);
}

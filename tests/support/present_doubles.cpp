// The log of the recorders that stand in for the converters that present content.
#include "support/present_doubles.h"

#include <map>

namespace presentdoubles {
std::vector<PresentCall> calls;

Stream* StreamOf(const char* converter) {
    static std::map<std::string, Stream> streams;
    return &streams[converter];
}

void Reset() { calls.clear(); }

Stream* Record(const char* converter, WindowContext* window, Request* request, void* extra,
               Atom type, Atom format, Stream* sink) {
    calls.push_back({converter, window, request, extra, type, format, sink});
    return StreamOf(converter);
}
}  // namespace presentdoubles

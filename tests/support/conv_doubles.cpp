// Stand-in for the building of stream chains, for a Request that takes the data as it comes
// (its sink) or as the type it already is; no conversion otherwise.
#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/request.h"

Stream* Stream_Stack(WindowContext*, Atom type, Request* request) {
    if (!request) return nullptr;
    Atom wanted = request->output_format;
    return wanted == Atom_Get("*/*") || wanted == type ? request->sink : nullptr;
}

// Recording stand-ins for the converters that present content: the HTML and plain-text streams,
// the image viewer and the save-to-disk writer.
#pragma once
#include <string>
#include <vector>

#include "browser/core/stream.h"

struct PresentCall {
    std::string converter;  // "HTML_Present", "FileWriter_NewAsk", ...
    WindowContext* window;
    Request* request;
    void* extra;
    Atom type, format;
    Stream* sink;
};

namespace presentdoubles {
extern std::vector<PresentCall> calls;
// The stream each stand-in returns, so a caller's result shows which one built it.
Stream* StreamOf(const char* converter);
void Reset();
// Records a call and returns the converter's stream.
Stream* Record(const char* converter, WindowContext* window, Request* request, void* extra,
               Atom type, Atom format, Stream* sink);
}  // namespace presentdoubles

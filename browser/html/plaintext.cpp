// The built-in viewer of text/plain: the whole text as one preformatted block.
#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/html/format.h"
#include "browser/html/html.h"
#include "browser/html/style.h"
#include "browser/services.h"

namespace {

// Passes an incoming text to a formatter, which builds the document, and reports progress when the
// length is known. PlainText_Present makes the stream and sets the preformatted style before any
// text arrives. The put methods then count the bytes and hand them on, until either Free or Abort
// ends the stream and releases it. The Stream pointer given out is the PlainTextStream itself,
// cast back here.
PlainTextStream* Self(Stream* stream) { return reinterpret_cast<PlainTextStream*>(stream); }

void ShowProgress(PlainTextStream* s) {
    // With no known length the progress range was never set, so nothing is reported.
    if (s->content_length > 0) Progress_Update(s->window, s->consumed);
}

void Free(Stream* stream) {
    Fmt_EndDocument(Self(stream)->formatter);
    Mem_Free(stream);
}

// Discards the formatter, where Free lets it end the document; after either one the stream pointer
// is dead.
void Abort(Stream* stream, int16_t) {
    Fmt_Free(Self(stream)->formatter);
    Mem_Free(stream);
}

int16_t PutCharacter(Stream* stream, char c) {
    PlainTextStream* s = Self(stream);
    ++s->consumed;
    Fmt_AddChar(s->formatter, c);
    ShowProgress(s);
    return 1;
}

int16_t PutString(Stream* stream, const char* text) {
    PlainTextStream* s = Self(stream);
    if (!text) return 1;
    s->consumed += (int32_t)strlen(text);
    Fmt_AddString(s->formatter, text);
    ShowProgress(s);
    return 1;
}

int16_t PutBlock(Stream* stream, const char* data, int32_t count) {
    PlainTextStream* s = Self(stream);
    // A negative count is taken as empty, so the consumed total never goes back.
    if (count < 0) count = 0;
    s->consumed += count;
    // The block is bounded by count, not by a terminator, so zero bytes are passed on too.
    for (int32_t i = 0; i < count; ++i) Fmt_AddChar(s->formatter, data[i]);
    Fmt_ScrollToFragment(s->formatter);
    ShowProgress(s);
    return 1;
}

// The slots are filled by position, so their order must follow StreamClass.
const StreamClass kPlainTextClass = {
    "PlainText",
    "Receiving text file: %s",
    "Receiving text file (%s): %s",
    nullptr,
    Free,
    Abort,
    PutCharacter,
    PutString,
    PutBlock,
};

}  // namespace

Stream* PlainText_Present(WindowContext* window, Request* request, void*, Atom, Atom,
                          Stream* sink) {
    PlainTextStream* s = static_cast<PlainTextStream*>(Mem_Alloc(sizeof(PlainTextStream)));
    if (!s) return nullptr;
    s->isa = &kPlainTextClass;
    s->content_length = request ? request->content_length : 0;
    s->window = window;
    s->formatter = Fmt_Create(window, request, sink, nullptr);
    // The stream is useless without a formatter; it is released here because the caller gets null
    // and could not free it.
    if (!s->formatter) {
        Mem_Free(s);
        return nullptr;
    }
    if (s->content_length > 0) Progress_SetRange(window, 0, 100, s->content_length);
    // Its first element is the line break this appends.
    Fmt_SetStyle(s->formatter, STYLE_PRE);
    return reinterpret_cast<Stream*>(s);
}

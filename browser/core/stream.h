// Streams: the objects that received data flows through, and the converters that build them.
#pragma once
#include <cstdint>

struct Request;
struct WindowContext;
typedef uint32_t Atom;

struct Stream;

// The class record of a byte stream; every stream's first field points to one.
struct StreamClass {
    const char* name;
    const char* status_format;         // one "%s": the URL; shown while the length is unknown
    const char* status_format_length;  // two "%s": the size text and the URL
    // Runs before the first data (a thread state function), or null.
    int (*setup)(WindowContext* window, int32_t state, void** data);
    void (*free)(Stream* stream);                  // normal end of the data
    void (*abort)(Stream* stream, int16_t reason);  // -10000: stopped by the user
    int16_t (*put_character)(Stream* stream, char c);
    int16_t (*put_string)(Stream* stream, const char* text);
    int16_t (*put_block)(Stream* stream, const char* data, int32_t count);  // 0: stop sending
};

struct Stream {
    const StreamClass* isa;
};

// Builds the head of a stream chain for content of a type: (window, Request, the conversion's
// extra block, content type, wanted format, the stream the chain ends in) -> Stream, or null.
typedef Stream* (*Converter)(WindowContext* window, Request* request, void* extra, Atom type,
                             Atom format, Stream* sink);

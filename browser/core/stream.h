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
    void (*free)(Stream* stream);                   // normal end of the data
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

enum { STREAM_USER_STOP = -10000 };

// The class record of a structured stream, what the SGML tokenizer feeds. put_source and
// block_done are null in every class but the HTML object's.
struct StructuredStream;
struct StructuredStreamClass {
    const char* name;
    void (*free)(StructuredStream* stream);
    void (*abort)(StructuredStream* stream, int16_t reason);
    void (*put_character)(StructuredStream* stream, char c);
    void (*put_string)(StructuredStream* stream, const char* text);
    void (*write)(StructuredStream* stream, const char* data, int32_t count);
    // Element and attribute numbers are those of the HTML definitions.
    void (*start_element)(StructuredStream* stream, int element, const int16_t* present,
                          const char* const* values);
    void (*end_element)(StructuredStream* stream, int element);
    void (*put_entity)(StructuredStream* stream, int entity);
    // 0, or negative when the source copy cannot take the bytes.
    int (*put_source)(StructuredStream* stream, const char* data, int32_t count);
    void (*block_done)(StructuredStream* stream);
};

struct StructuredStream {
    const StructuredStreamClass* isa;
};

// A way from a content type to a wanted format; a Request accepts only those in its own list.
struct Conversion {
    Atom from;  // may be a pattern ("*/*", "image/*")
    Atom to;
    Converter converter;
    void* extra;  // handed to the converter; freed with the Conversion
    float quality;
};

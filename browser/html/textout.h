// Plain-text rendering of a formatted Document: lines of at most 72 columns ended by CR LF,
// list indentation by TABs, a line of '-' per rule, preformatted text as it stands. Save As
// and Copy use it.
#pragma once
#include <cstdint>

#include "browser/resource.h"

struct ByteBuffer;
struct Document;
struct WindowContext;

enum { TEXTOUT_COLUMNS = 72 };

// The state of one conversion, cleared at its start.
struct TextOutput {
    ByteBuffer* buffer;
    int32_t lines;   // line ends written
    int32_t column;  // characters the wrapping writer put on the current line
    int16_t failed;  // a byte could not be appended: the result is dropped
};

// The window's current Document, or its selection, as text: the buffer's bytes followed by a
// zero byte that is not counted in its length. The caller frees it with ByteBuf_Free. Null
// without a Document, without a selection (TextOut_Selection), or when memory runs out.
ByteBuffer* TextOut_Document(WindowContext* window);
ByteBuffer* TextOut_Selection(WindowContext* window);

// The writer's steps, each on the conversion `out`.
void TextOut_Element(TextOutput* out, const Document* doc, int32_t element);
void TextOut_WrapWrite(TextOutput* out, const char* text, int32_t count);
void TextOut_NewLine(TextOutput* out);
void TextOut_Indent(TextOutput* out);

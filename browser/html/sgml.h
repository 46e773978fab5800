// The SGML tokenizer: a byte stream that turns HTML text into calls on a structured stream
// (characters, start tags with their attributes, end tags, entity references). It knows HTML
// only through the tables of the definitions it is given, and makes no window calls apart from
// progress and error reports, so it can be fed any bytes.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"
#include "browser/html/dtd.h"

struct CharBuffer;
struct Request;
struct WindowContext;

enum { SGML_MAX_ATTRIBUTES = 20 };  // bounds every attribute list of the tag table

// One open element: innermost first.
struct SGMLElementNode {
    SGMLElementNode* next;
    const TagRecord* tag;
};

struct SGMLParser {
    const StreamClass* isa;  // the "SGMLParser" class: a parser is a Stream
    const HTMLDtd* dtd;
    const StructuredStreamClass* target_class;
    StructuredStream* target;
    int32_t content_length;  // 0: not given
    int32_t consumed;        // characters received
    const TagRecord* current_tag;
    int32_t attribute_index;  // position in the current tag's list; -1 none
    CharBuffer* name_buffer;  // names, values, reference names, literal end-tag candidates
    SGMLElementNode* element_stack;
    int32_t saved_position;  // where the '&' of a reference inside a value was stored
    int16_t state;
    int16_t saved_state;  // the value state to return to after that reference
    int16_t present[SGML_MAX_ATTRIBUTES];
    char* values[SGML_MAX_ATTRIBUTES];  // owned; meaningful only where present[] is 1
    WindowContext* window;
};

// A parser in state 0 that feeds `target`; null (after reporting to the window) without memory.
// The Request gives the content length for the progress gauge; it may be null.
Stream* SGML_New(WindowContext* window, const HTMLDtd* dtd, StructuredStream* target,
                 Request* request);
// 1, or 0 when the target could not keep the source (the character is then not read).
int16_t SGML_PutCharacter(Stream* stream, char c);
int16_t SGML_PutString(Stream* stream, const char* text);
// Every byte, then the target's block_done; 0 at the first byte that fails.
int16_t SGML_Write(Stream* stream, const char* data, int32_t count);
// Elements still open are not closed: the target's own free or abort finishes them.
void SGML_Free(Stream* stream);
void SGML_Abort(Stream* stream, int16_t reason);

// The tag called `name` (any case), or null; its index in the table is its element number.
const TagRecord* SGML_FindTag(const HTMLDtd* dtd, const char* name);

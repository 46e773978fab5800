// HTTP messages: a request or response with its request line, host, body and ordered headers,
// each header with ordered parameters. Security modules read, change and replace these records,
// so their layout is fixed to the byte (4-byte pointers, no padding).
// Every text field is a separate zero-terminated block from Mem_Alloc, or null; texts set through
// HTTP_SetText are never empty. Freeing a record frees every text and record it points to.
// No window calls here: the parsers can be fed arbitrary bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "browser/resource.h"

struct NetBuffer;

#pragma pack(push, 1)
struct HttpParam {
    HttpParam* next;
    char* separator;  // "," or ";" that stood before this parameter, or null
    char* name;       // name, or a bare token
    char* value;      // quotes removed; null when there was no "="
    HttpParam* first_sub;
    HttpParam* last_sub;
};

struct HttpHeader {
    HttpHeader* next;
    char* name;   // case kept
    char* value;  // after HTTP_ParseHeaderValue only the leading token, or null
    HttpParam* first_param;
    HttpParam* last_param;
};

struct HttpMessage {
    HttpHeader* first_header;
    HttpHeader* last_header;
    char* method;
    char* target;  // the URL's path, or the whole URL through a proxy
    char* version;
    char* host;  // host, or host:port, that the connection goes to
    char* body;
    uint8_t proxy_kind;
};
#pragma pack(pop)

static_assert(sizeof(HttpMessage) == 29 && offsetof(HttpMessage, proxy_kind) == 28,
              "security modules rely on this layout");
static_assert(sizeof(HttpHeader) == 20, "security modules rely on this layout");
static_assert(sizeof(HttpParam) == 24, "security modules rely on this layout");

HttpMessage* HTTP_NewMessage();
void HTTP_FreeMessage(HttpMessage* message);

// Replaces *field with a copy of text (null or empty leaves it null). 0, with message 20072 and
// the field null, when the copy cannot be made.
int HTTP_SetText(char** field, const char* text);
int HTTP_SetRequestLine(HttpMessage* message, const char* method, const char* target,
                        const char* version);
int HTTP_SetHost(HttpMessage* message, const char* host);

HttpHeader* HTTP_NewHeader();
int HTTP_SetHeader(HttpHeader* header, const char* name, const char* value);
HttpHeader* HTTP_AddHeader(HttpMessage* message, HttpHeader* header);
// The first header whose name matches, ignoring the case of A-Z; null when none.
HttpHeader* HTTP_FindHeader(HttpMessage* message, const char* name);

HttpParam* HTTP_NewParam();
// 0 at once for a null name; an empty name is allowed and leaves the field null.
int HTTP_SetParam(HttpParam* parameter, const char* name, const char* value, const char* separator);
HttpParam* HTTP_AddParam(HttpHeader* header, HttpParam* parameter);
HttpParam* HTTP_AddSubParam(HttpParam* parent, HttpParam* parameter);

void HTTP_FreeHeaders(HttpHeader* header);
void HTTP_FreeParams(HttpParam* parameter);

// The request text (Mem_Free it), null when memory runs out. The buffer grows to what the message
// needs, and control bytes in the request line, header names and values become %XX, so no text
// of the message can break the request's framing.
char* HTTP_FormatRequest(const HttpMessage* message);

// The headers of a received header block, read line by line up to the empty line. Lines without
// a name, a value or a ':' are dropped. Null when memory runs out.
HttpMessage* HTTP_ParseHeaderBlock(NetBuffer* buffer);

// A copy of the header whose value is split into its leading token and its parameters; null when
// memory runs out. The given header is not changed.
HttpHeader* HTTP_ParseHeaderValue(const HttpHeader* header);

// Cuts the text at the cursor at the first delimiter: returns the trimmed part before it and
// moves the cursor to the trimmed part after it (either may be null when nothing is left).
// Without the delimiter, the next token.
char* Str_SplitAt(char** cursor, char delimiter);

// The status code of a status line ("HTTP/1.0 404 Not Found" gives 404), in its low 16 bits.
int16_t HTTP_ParseStatusCode(const char* line);

// A Content-Length value as a byte count; 0 (no length known) when it is negative, does not fit
// 32 bits or has no digits.
int32_t HTTP_ContentLength(const char* value);

// Seconds since 1 January 1970 GMT of an HTTP date in any of its three forms; 0 when the text
// cannot be read. Two-digit years are 1970 to 2069; times past the 32-bit range are clamped.
int32_t HTTP_ParseDate(const char* text);
// 0 to 11 for the first three letters of a month name in any case, -1 for anything else.
int HTTP_MonthFromName(const char* text);

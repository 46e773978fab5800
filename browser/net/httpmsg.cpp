// HTTP messages: building, formatting and parsing requests and header blocks.
#include "browser/net/httpmsg.h"

#include <climits>
#include <cstring>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/str.h"
#include "browser/core/url.h"

// Holds HTTP messages as owned trees, a message with its headers, their parameters and
// sub-parameters, and converts them to and from text. Texts enter through HTTP_SetText, which
// stores copies, so callers keep their own strings and freeing a message frees everything linked
// to it. HTTP_FormatRequest runs WriteRequest twice, first to count and then to write into a
// buffer of that size. In the other direction HTTP_ParseHeaderBlock turns received lines into
// headers, and HTTP_ParseHeaderValue splits a single value into parameters on request. The last
// functions read numbers from untyped header text.
char* NetBuf_ReadHeaderLine(NetBuffer* buffer);

// ---- Records and their texts ----

static void FreeText(char** field) {
    Mem_Free(*field);
    *field = nullptr;
}

// No field is set here, so the block has to arrive zeroed: HTTP_AddHeader and HTTP_FreeMessage
// read its pointers straight away. The header and parameter constructors rely on the same.
HttpMessage* HTTP_NewMessage() { return static_cast<HttpMessage*>(Mem_Alloc(sizeof(HttpMessage))); }

void HTTP_FreeMessage(HttpMessage* message) {
    if (!message) return;
    HTTP_FreeHeaders(message->first_header);
    FreeText(&message->method);
    FreeText(&message->target);
    FreeText(&message->version);
    FreeText(&message->host);
    FreeText(&message->body);
    Mem_Free(message);
}

// Replaces an owned text. Null and "" both store null and count as success, so readers of a field
// must expect null for an empty text.
int HTTP_SetText(char** field, const char* text) {
    if (!field) return 0;
    // Copy before freeing: the new text may be the old one (or part of it).
    char* copy = nullptr;
    bool wanted = text && *text;
    if (wanted) copy = Str_Dup(text);
    // The old text goes even if the copy failed; the field is then null, not stale.
    FreeText(field);
    if (!wanted) return 1;
    if (!copy) {
        Err_Report(nullptr, ERR_HTTP_NO_MEMORY, nullptr, nullptr);
        return 0;
    }
    *field = copy;
    return 1;
}

int HTTP_SetRequestLine(HttpMessage* message, const char* method, const char* target,
                        const char* version) {
    if (!message) return 0;
    // Stops at the first failure, which leaves the parts before it already replaced.
    return HTTP_SetText(&message->method, method) && HTTP_SetText(&message->target, target) &&
           HTTP_SetText(&message->version, version);
}

int HTTP_SetHost(HttpMessage* message, const char* host) {
    return message ? HTTP_SetText(&message->host, host) : 0;
}

HttpHeader* HTTP_NewHeader() { return static_cast<HttpHeader*>(Mem_Alloc(sizeof(HttpHeader))); }

int HTTP_SetHeader(HttpHeader* header, const char* name, const char* value) {
    if (!header) return 0;
    return HTTP_SetText(&header->name, name) && HTTP_SetText(&header->value, value);
}

// Appends at the tail, so headers keep their order, and takes ownership. Pass a single unlinked
// header: `last_header` is set to it, so anything chained behind it would be cut off by the next
// append.
HttpHeader* HTTP_AddHeader(HttpMessage* message, HttpHeader* header) {
    if (!message || !header) return header;
    if (message->last_header)
        message->last_header->next = header;
    else
        message->first_header = header;
    message->last_header = header;
    return header;
}

// Ignores case and answers the first match; later headers of the same name have to be reached
// through `next`. The result still belongs to the message.
HttpHeader* HTTP_FindHeader(HttpMessage* message, const char* name) {
    if (!message || !name) return nullptr;
    for (HttpHeader* h = message->first_header; h; h = h->next)
        if (h->name && Str_CompareNoCase(h->name, name) == 0) return h;
    return nullptr;
}

HttpParam* HTTP_NewParam() { return static_cast<HttpParam*>(Mem_Alloc(sizeof(HttpParam))); }

int HTTP_SetParam(HttpParam* parameter, const char* name, const char* value,
                  const char* separator) {
    // A null name is refused, but an empty one is accepted and stored as null, which ParseParams
    // needs for input such as "a,,b".
    if (!parameter || !name) return 0;
    return HTTP_SetText(&parameter->name, name) && HTTP_SetText(&parameter->value, value) &&
           HTTP_SetText(&parameter->separator, separator);
}

// Shared by a header's parameters and a parameter's sub-parameters, which keep the same pair of
// first and last pointers.
static HttpParam* AppendParam(HttpParam** first, HttpParam** last, HttpParam* parameter) {
    if (*last)
        (*last)->next = parameter;
    else
        *first = parameter;
    *last = parameter;
    return parameter;
}

HttpParam* HTTP_AddParam(HttpHeader* header, HttpParam* parameter) {
    if (!header || !parameter) return parameter;
    return AppendParam(&header->first_param, &header->last_param, parameter);
}

HttpParam* HTTP_AddSubParam(HttpParam* parent, HttpParam* parameter) {
    if (!parent || !parameter) return parameter;
    return AppendParam(&parent->first_sub, &parent->last_sub, parameter);
}

// Frees this header and all that follow it, so it must not be given a header that is still linked
// into a message.
void HTTP_FreeHeaders(HttpHeader* header) {
    while (header) {
        HttpHeader* next = header->next;
        HTTP_FreeParams(header->first_param);
        FreeText(&header->value);
        FreeText(&header->name);
        Mem_Free(header);
        header = next;
    }
}

void HTTP_FreeParams(HttpParam* parameter) {
    while (parameter) {
        HttpParam* next = parameter->next;
        // Recurses into the sub-parameters; the siblings are handled by the loop.
        HTTP_FreeParams(parameter->first_sub);
        FreeText(&parameter->value);
        FreeText(&parameter->name);
        FreeText(&parameter->separator);
        Mem_Free(parameter);
        parameter = next;
    }
}

// ---- Request text ----

// Which bytes of a text are written as %XX. Control bytes would end a line or the request early
// (header injection from a URL, a Referer or a module); blanks in the request line or in a name
// would shift its fields or turn a header line into a continuation line.
enum EscapeMode { ESC_NONE, ESC_VALUE, ESC_WORD };

// A value may contain blanks and tabs, a word may not. Bytes from 0x80 up and "%" pass unchanged,
// so a target that is already escaped is not escaped twice. The unsigned type matters: as negative
// chars the high bytes would pass the control test.
static bool NeedsEscape(unsigned char c, EscapeMode mode) {
    if (mode == ESC_NONE) return false;
    if (c == '\t') return mode == ESC_WORD;
    if (c == ' ') return mode == ESC_WORD;
    return c < 0x20 || c == 0x7f;
}

// Counts in a first pass (at null), then writes; the count bounds every write.
struct RequestWriter {
    // Null during the counting pass; otherwise the next byte to write.
    char* at;
    char* end;
    size_t length;
};

// A null text writes nothing. An escaped byte takes three characters: a line feed, 0x0A, becomes
// "%0A" from its high and low four bits.
static void Put(RequestWriter* w, const char* text, EscapeMode mode = ESC_NONE) {
    static const char hex[] = "0123456789ABCDEF";
    for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); s && *s; ++s) {
        bool escape = NeedsEscape(*s, mode);
        size_t n = escape ? 3 : 1;
        w->length += n;
        // The length grows before this test, so both passes measure by the same rule.
        if (!w->at) continue;
        if (w->end - w->at < (ptrdiff_t)n) {  // cannot happen after the count; never overrun
            w->at = w->end;
            continue;
        }
        if (escape) {
            *w->at++ = '%';
            *w->at++ = hex[*s >> 4];
            *w->at++ = hex[*s & 15];
        } else {
            *w->at++ = (char)*s;
        }
    }
}

// `separate` tells whether something stands before this parameter. With separator ";" the text
// becomes "; name=value"; without one just a blank goes between.
static void HTTP_FormatParam(RequestWriter* w, const HttpParam* parameter, int separate) {
    if (separate) {
        if (parameter->separator) Put(w, parameter->separator, ESC_VALUE);
        Put(w, " ");
    }
    if (parameter->name) Put(w, parameter->name, ESC_VALUE);
    if (parameter->name && parameter->value) Put(w, "=");
    if (parameter->value) Put(w, parameter->value, ESC_VALUE);
    // Sub-parameters need a separator only if this parameter wrote something itself.
    int sub_separate = (parameter->name || parameter->value) ? 1 : 0;
    for (const HttpParam* sub = parameter->first_sub; sub; sub = sub->next)
        HTTP_FormatParam(w, sub, sub_separate);
}

// Runs once to count and once to write, so it must depend on nothing but the message. The
// message's host is not part of the text.
static void WriteRequest(RequestWriter* w, const HttpMessage* message) {
    Put(w, message->method, ESC_WORD);
    Put(w, " ");
    Put(w, message->target, ESC_WORD);
    Put(w, " ");
    Put(w, message->version, ESC_WORD);
    Put(w, "\r\n");
    for (const HttpHeader* h = message->first_header; h; h = h->next) {
        Put(w, h->name, ESC_WORD);
        Put(w, ": ");
        if (h->value) Put(w, h->value, ESC_VALUE);
        // Without a value the first parameter follows ": " directly; those after it are separated.
        int separate = h->value ? 1 : 0;
        for (const HttpParam* p = h->first_param; p; p = p->next) {
            HTTP_FormatParam(w, p, separate);
            separate = 1;
        }
        Put(w, "\r\n");
    }
    Put(w, "\r\n");
    if (message->body) {
        // The body goes out unescaped, as it is data and its length was announced in a header.
        Put(w, message->body);
        Put(w, "\r\n");
    }
}

char* HTTP_FormatRequest(const HttpMessage* message) {
    if (!message) return nullptr;
    RequestWriter count = {nullptr, nullptr, 0};
    WriteRequest(&count, message);
    // Leaves room for the terminator: at UINT32_MAX the cast length plus one would wrap to 0.
    if (count.length >= UINT32_MAX) return nullptr;
    char* text = static_cast<char*>(Mem_Alloc((uint32_t)count.length + 1));
    if (!text) return nullptr;
    // `end` excludes the terminator's byte, so the final write of 0 stays inside the buffer.
    RequestWriter w = {text, text + count.length, 0};
    WriteRequest(&w, message);
    *w.at = 0;
    return text;
}

// ---- Header block ----

char* Str_SplitAt(char** cursor, char delimiter) {
    if (!cursor || !*cursor) return nullptr;
    // A zero delimiter is not passed to strchr, which would find the terminator and send the
    // cursor past the end of the text.
    char* at = delimiter ? strchr(*cursor, delimiter) : nullptr;
    if (!at) return Str_NextToken(cursor);
    *at = 0;
    // Saved before the cursor moves on to the rest. Both results point into the caller's buffer,
    // which has been cut in place.
    char* before = *cursor;
    *cursor = Str_Trim(at + 1);
    return Str_Trim(before);
}

HttpMessage* HTTP_ParseHeaderBlock(NetBuffer* buffer) {
    HttpMessage* message = HTTP_NewMessage();
    if (!message) return nullptr;
    for (;;) {
        char* line = buffer ? NetBuf_ReadHeaderLine(buffer) : nullptr;
        // An empty line ends the block, and so does a null one. A null buffer therefore gives a
        // message without headers, not a failure.
        if (!line || !*line) {
            Mem_Free(line);
            break;
        }
        if (strchr(line, ':')) {
            char* cursor = line;
            char* name = Str_SplitAt(&cursor, ':');
            char* value = cursor;
            if (name && value) {
                HttpHeader* header = HTTP_NewHeader();
                // The header stores copies, so the line that name and value point into can be
                // freed after this.
                if (!header || !HTTP_SetHeader(header, name, value)) {
                    HTTP_FreeHeaders(header);
                    Mem_Free(line);
                    HTTP_FreeMessage(message);
                    return nullptr;
                }
                HTTP_AddHeader(message, header);
            }
        }
        Mem_Free(line);
    }
    return message;
}

// ---- Header values ----

static bool IsBlank(char c) { return c == ' ' || c == '\t'; }
static bool IsSeparator(char c) { return c == ',' || c == ';'; }

static char* SkipBlanks(char* p) {
    while (IsBlank(*p)) ++p;
    return p;
}

// Splits `text` (owned by the caller) into parameters appended to the header; 0 on no memory.
static int ParseParams(HttpHeader* header, char* p, char pending) {
    while (*p) {
        char separator[2] = {pending, 0};
        pending = 0;
        p = SkipBlanks(p);
        char* name = p;
        while (*p && *p != '=' && !IsSeparator(*p)) ++p;
        // Remembered because ending the name may overwrite this very character, when no blank
        // stands before it.
        char stop = *p;
        char* name_end = p;
        while (name_end > name && IsBlank(name_end[-1])) --name_end;
        *name_end = 0;
        char* value = nullptr;
        if (stop == '=') {
            p = SkipBlanks(p + 1);
            // Inside quotes commas and semicolons belong to the value. The quotes are not stored,
            // and without a closing one the value runs to the end of the text.
            if (*p == '"') {
                value = ++p;
                while (*p && *p != '"') ++p;
                if (*p) *p++ = 0;
                p = SkipBlanks(p);
                // If no separator follows the quote, the next parameter starts here and gets none.
                if (IsSeparator(*p)) pending = *p++;
            } else {
                value = p;
                while (*p && !IsSeparator(*p)) ++p;
                char* value_end = p;
                while (value_end > value && IsBlank(value_end[-1])) --value_end;
                // Read before the value is terminated, since `value_end` may point at the
                // separator itself.
                if (*p) pending = *p++;
                *value_end = 0;
            }
        } else if (stop) {
            pending = stop;
            ++p;
        }
        HttpParam* parameter = HTTP_NewParam();
        if (!parameter) return 0;
        // Linked before it is filled, so that on a failure the caller frees it together with the
        // header.
        HTTP_AddParam(header, parameter);
        if (!HTTP_SetParam(parameter, name, value, separator[0] ? separator : nullptr)) return 0;
    }
    return 1;
}

// Works on a new header that the caller must free and leaves the original as it was. "text/html;
// charset=x" becomes the value "text/html" with one parameter; a single word or a blank value
// comes back without parameters.
HttpHeader* HTTP_ParseHeaderValue(const HttpHeader* header) {
    if (!header) return nullptr;
    HttpHeader* copy = HTTP_NewHeader();
    if (!copy) return nullptr;
    if (!HTTP_SetHeader(copy, header->name, header->value)) {
        HTTP_FreeHeaders(copy);
        return nullptr;
    }
    if (!copy->value) return copy;
    char* start = SkipBlanks(copy->value);
    if (!*start) return copy;
    char* p = start;
    while (*p && !IsSeparator(*p) && !IsBlank(*p) && *p != '=') ++p;
    if (!*p) return copy;

    // From here the parse cuts the text in place; the copy's value is set anew from it.
    char* text = copy->value;
    // Takes the text away from the copy; otherwise HTTP_SetText would free it while ParseParams
    // still reads it.
    copy->value = nullptr;
    int ok;
    // The value starts with a parameter, as in "max-age=5", so the copy's value stays null and the
    // text is parsed from its beginning.
    if (*p == '=') {
        ok = ParseParams(copy, text, 0);
    } else {
        // A blank after the first word is no separator, so in "Basic realm=x" the parameter gets
        // none.
        char pending = IsSeparator(*p) ? *p : 0;
        *p = 0;
        ok = HTTP_SetText(&copy->value, start) && ParseParams(copy, p + 1, pending);
    }
    Mem_Free(text);
    if (!ok) {
        HTTP_FreeHeaders(copy);
        return nullptr;
    }
    return copy;
}

// ---- Numbers of the status line and headers ----

static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "HTTP/1.0 200 OK" gives 200; a line without a number in second place gives 0.
int16_t HTTP_ParseStatusCode(const char* line) {
    if (!line) return 0;
    // The version word (at most 20 characters), then a long number, as "%20s%ld" reads them.
    while (IsSpace(*line)) ++line;
    if (!*line) return 0;
    // A version word longer than 20 characters is cut there, and the number is looked for in what
    // is left of it.
    for (int n = 0; n < 20 && *line && !IsSpace(*line); ++n) ++line;
    while (IsSpace(*line)) ++line;
    bool negative = *line == '-';
    if (*line == '-' || *line == '+') ++line;
    if (!IsDigit(*line)) return 0;
    // 64 bits wide, so the one digit that can still be added after passing INT32_MAX does not
    // overflow.
    int64_t value = 0;
    for (; IsDigit(*line); ++line)
        if (value <= INT32_MAX) value = value * 10 + (*line - '0');
    if (value > INT32_MAX) value = negative ? (int64_t)INT32_MAX + 1 : INT32_MAX;  // saturates
    if (negative) value = -value;
    // Keeps the low 16 bits: 65736 gives 200, and a number saturated at INT32_MAX gives -1.
    return (int16_t)(uint16_t)(value & 0xffff);
}

// Answers 0 for a null, negative or non-numeric text and for one above INT32_MAX, so a caller
// cannot tell these from a real length of 0. Text after the digits is ignored.
int32_t HTTP_ContentLength(const char* value) {
    if (!value) return 0;
    while (IsSpace(*value)) ++value;
    bool negative = *value == '-';
    if (*value == '-' || *value == '+') ++value;
    int64_t n = 0;
    for (; IsDigit(*value); ++value) {
        n = n * 10 + (*value - '0');
        // Tested at every digit, so `n` cannot overflow however long the number is.
        if (n > INT32_MAX) return 0;
    }
    return negative ? 0 : (int32_t)n;
}

// The SGML tokenizer: one character per call, no look-ahead, nothing stored beyond the name or
// value being read.
#include "browser/html/sgml.h"

#include <algorithm>
#include <cstring>

#include "browser/core/buffer.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/resource.h"
#include "browser/services.h"

enum SGMLState : int16_t {
    S_TEXT = 0,
    S_LITERAL_END = 1,  // after '<' inside a literal element
    S_TAG_NAME = 2,
    S_BEFORE_ATTRIBUTE = 3,
    S_ATTRIBUTE_NAME = 4,
    S_AFTER_ATTRIBUTE_NAME = 5,
    S_BEFORE_VALUE = 6,
    S_UNQUOTED_VALUE = 7,
    S_AFTER_AMPERSAND = 8,
    S_NUMERIC_REFERENCE = 9,
    S_APOSTROPHE_VALUE = 10,
    S_QUOTED_VALUE = 11,
    S_VALUE_REFERENCE = 12,
    S_END_TAG_NAME = 13,
    S_NAMED_REFERENCE = 14,
    S_SKIP_TO_GT = 15,
    S_BANG = 16,       // after "<!"
    S_BANG_DASH = 17,  // after "<!-"
    S_COMMENT = 18,
    S_COMMENT_DASH = 19,
    S_COMMENT_DASHES = 20,  // "--" seen inside the comment
};

// Quoted values and references inside values stop growing here.
constexpr int32_t kQuotedValueLimit = 1024;
// A reference inside a value longer than this ('&' included) is left as written.
constexpr int32_t kReferenceLimit = 254;

// What a state did with the character: kept it, or left it for the state it moved to.
enum Step { CONSUMED, AGAIN };

static int16_t SGML_PutBlock(Stream* stream, const char* data, int32_t count) {
    return SGML_Write(stream, data, count);
}

static const StreamClass kSGMLParserClass = {
    "SGMLParser",
    "Receiving HTML document: %s",
    "Receiving HTML document (%s): %s",
    nullptr,
    SGML_Free,
    SGML_Abort,
    SGML_PutCharacter,
    SGML_PutString,
    SGML_PutBlock,
};

static bool IsLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
static bool IsNameChar(unsigned char c) { return IsLetter(c) || (c >= '0' && c <= '9'); }
static bool IsBlank(unsigned char c) { return c <= 32; }

// ---- The name buffer. A character that cannot be stored is lost; nothing is written past
// the block.

static void BufAdd(SGMLParser* p, char c) { CBuf_AddChar(p->name_buffer, c); }
static void BufClear(SGMLParser* p) {
    if (p->name_buffer) p->name_buffer->used = 0;
}
static int32_t BufLength(const SGMLParser* p) { return p->name_buffer ? p->name_buffer->used : 0; }

// Terminates the buffer and returns its text. When the zero cannot be appended the last
// character gives way to it, so the text is never read past its end.
static const char* BufText(SGMLParser* p) {
    CharBuffer* b = p->name_buffer;
    if (CBuf_Terminate(b) != 0) {
        if (!b || !b->data || b->used <= 0) return "";
        b->data[b->used - 1] = 0;
    }
    return b->data;
}

// The value of the leading decimal digits of `s` (none gives 0), or -1 when it is above 255:
// such a reference names a character this single-byte text cannot hold.
static int LeadingDecimalByte(const char* s) {
    int n = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
        if ((n = n * 10 + (*s - '0')) > 255) return -1;
    return n;
}

// ---- Calls on the target

static void PutChar(SGMLParser* p, char c) {
    if (p->target_class->put_character) p->target_class->put_character(p->target, c);
}

static int PutSource(SGMLParser* p, const char* c) {
    if (p->target_class->put_source(p->target, c, 1) >= 0) return 1;
    Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
    return 0;
}

static const TagRecord* Innermost(const SGMLParser* p) {
    return p->element_stack ? p->element_stack->tag : nullptr;
}

static void FreeStack(SGMLParser* p) {
    while (SGMLElementNode* node = p->element_stack) {
        p->element_stack = node->next;
        Mem_Free(node);
    }
}

static void FreeValues(SGMLParser* p) {
    for (char*& value : p->values) {
        Mem_Free(value);
        value = nullptr;
    }
}

// ---- Internal operations

static void SGML_StartTag(SGMLParser* p) {
    const TagRecord* tag = p->current_tag;
    if (!tag) return;
    if (p->target_class->start_element)
        p->target_class->start_element(p->target, (int)(tag - p->dtd->tags), p->present, p->values);
    if (tag->content_type == DTD_EMPTY || tag->content_type == DTD_UNNESTED) return;
    SGMLElementNode* node = static_cast<SGMLElementNode*>(Mem_Alloc(sizeof(SGMLElementNode)));
    if (!node) return;  // the element goes untracked
    node->tag = tag;
    node->next = p->element_stack;
    p->element_stack = node;
}

static void EndElement(SGMLParser* p, const TagRecord* tag) {
    if (p->target_class->end_element)
        p->target_class->end_element(p->target, (int)(tag - p->dtd->tags));
}

static void SGML_EndTag(SGMLParser* p, const TagRecord* tag) {
    if (tag->content_type == DTD_EMPTY) return;
    if (tag->content_type == DTD_UNNESTED) {
        EndElement(p, tag);
        return;
    }
    SGMLElementNode* node = p->element_stack;
    while (node && node->tag != tag) node = node->next;
    if (!node) return;
    for (;;) {
        SGMLElementNode* top = p->element_stack;
        p->element_stack = top->next;
        const TagRecord* closed = top->tag;
        Mem_Free(top);
        EndElement(p, closed);
        if (top == node) break;
    }
}

static void SGML_SetAttribute(SGMLParser* p, const char* name) {
    int32_t position = Dtd_FindAttribute(p->current_tag, name);
    if (position < 0 || position >= SGML_MAX_ATTRIBUTES) {
        p->attribute_index = -1;
        return;
    }
    p->attribute_index = position;
    p->present[position] = 1;
    Mem_Free(p->values[position]);
    p->values[position] = nullptr;
}

static void SGML_SetAttributeValue(SGMLParser* p, const char* text) {
    int32_t position = p->attribute_index;
    if (position < 0) return;
    Mem_Free(p->values[position]);
    p->values[position] = Str_Dup(text);  // null when memory fails
    p->attribute_index = -1;
}

// 1 when the name was an entity (the character after it is then consumed).
static int SGML_EmitEntity(SGMLParser* p, const char* name) {
    int32_t entity = Dtd_FindEntity(p->dtd, name);
    if (entity >= 0) {
        if (p->target_class->put_entity) p->target_class->put_entity(p->target, entity);
        return 1;
    }
    PutChar(p, '&');
    for (const char* s = name; *s; ++s) PutChar(p, *s);
    return 0;
}

// Replaces the reference that begins at the saved position with its text: 1, or 0 when it
// stays in the value as written.
static int SGML_ResolveEntity(SGMLParser* p) {
    CharBuffer* b = p->name_buffer;
    int32_t at = p->saved_position;
    // The '&' itself may have been lost to a failed growth.
    if (!b || !b->data || at < 0 || at >= b->used || b->data[at] != '&') return 0;
    int32_t length = b->used - at;
    if (length > kReferenceLimit) return 0;
    char reference[kReferenceLimit + 1];
    memcpy(reference, b->data + at, (size_t)length);
    reference[length] = 0;

    char numeric[2] = {0, 0};
    const char* replacement;
    if (reference[1] == '#') {
        int code = LeadingDecimalByte(reference + 2);
        if (code <= 0) return 0;
        numeric[0] = (char)code;
        replacement = numeric;
    } else {
        int32_t entity = Dtd_FindEntity(p->dtd, reference + 1);
        if (entity < 0) return 0;
        replacement = p->dtd->entity_texts[entity];
    }
    b->used = at;
    CBuf_AddString(b, replacement);
    return 1;
}

// ---- The states

static void BeginReferenceInValue(SGMLParser* p) {
    p->saved_position = BufLength(p);
    BufAdd(p, '&');
    p->saved_state = p->state;
    p->state = S_VALUE_REFERENCE;
}

static void EndValue(SGMLParser* p) {
    SGML_SetAttributeValue(p, BufText(p));
    BufClear(p);
}

static void LiteralEndTag(SGMLParser* p, char c) {
    const TagRecord* tag = Innermost(p);
    const char* name = tag ? tag->name : "";
    int32_t name_length = (int32_t)strlen(name);
    int32_t position = BufLength(p);  // where c goes: 0 is the '/', then the name
    char upper = (c >= 'a' && c <= 'z') ? (char)(c - 'a' + 'A') : c;
    bool equal =
        position == 0 ? upper == '/' : position - 1 < name_length && upper == name[position - 1];
    bool stored = CBuf_AddChar(p->name_buffer, c) == 0;
    if (equal && stored) return;
    if (!equal && c == '>' && tag && position == name_length + 1) {
        SGML_EndTag(p, tag);
        BufClear(p);
        p->attribute_index = -1;
        p->state = S_TEXT;
        return;
    }
    // Not the end tag: what was held back is text.
    PutChar(p, '<');
    for (int32_t i = 0; i < position; ++i) PutChar(p, p->name_buffer->data[i]);
    PutChar(p, c);
    p->state = S_TEXT;
}

// After a tag name or an attribute: '>' starts the element, anything else looks for the next
// attribute.
static void SGML_EndOfAttributePart(SGMLParser* p, char c) {
    if (c == '>') {
        SGML_StartTag(p);
        p->state = S_TEXT;
    } else {
        p->state = S_BEFORE_ATTRIBUTE;
    }
}

static Step Process(SGMLParser* p, char c) {
    unsigned char u = (unsigned char)c;
    switch (p->state) {
        case S_TEXT: {
            const TagRecord* inner = Innermost(p);
            if (c == '&' && (!inner || inner->content_type == DTD_MIXED)) {
                BufClear(p);
                p->state = S_AFTER_AMPERSAND;
            } else if (c == '<') {
                BufClear(p);
                p->state = inner && inner->content_type == DTD_LITERAL ? S_LITERAL_END : S_TAG_NAME;
            } else {
                PutChar(p, c);
            }
            return CONSUMED;
        }
        case S_LITERAL_END:
            LiteralEndTag(p, c);
            return CONSUMED;
        case S_TAG_NAME: {
            if (BufLength(p) == 0 && !IsLetter(u) && c != '/' && c != '!' && c != '?') {
                // "a < b": no tag can begin here, so the '<' was text.
                PutChar(p, '<');
                p->state = S_TEXT;
                return AGAIN;
            }
            if (IsNameChar(u)) {
                BufAdd(p, c);
            } else if (c == '!') {
                p->state = S_BANG;
            } else if (c == '/') {
                p->state = S_END_TAG_NAME;  // "<br/>": the name read so far names the end tag
            } else {
                const TagRecord* tag = SGML_FindTag(p->dtd, BufText(p));
                if (!tag) {
                    p->state = c == '>' ? S_TEXT : S_SKIP_TO_GT;
                    return CONSUMED;
                }
                p->current_tag = tag;
                int n = std::min<int>(tag->attribute_count, SGML_MAX_ATTRIBUTES);
                for (int i = 0; i < n; ++i) p->present[i] = 0;
                BufClear(p);
                p->attribute_index = -1;
                SGML_EndOfAttributePart(p, c);
            }
            return CONSUMED;
        }
        case S_BEFORE_ATTRIBUTE:
            if (IsBlank(u)) return CONSUMED;
            if (c == '>') {
                SGML_StartTag(p);
                p->state = S_TEXT;
            } else {
                BufAdd(p, c);
                p->state = S_ATTRIBUTE_NAME;
            }
            return CONSUMED;
        case S_ATTRIBUTE_NAME:
            if (IsBlank(u) || c == '>' || c == '=') {
                SGML_SetAttribute(p, BufText(p));
                BufClear(p);
                if (c == '>') {
                    SGML_StartTag(p);
                    p->state = S_TEXT;
                } else {
                    p->state = c == '=' ? S_BEFORE_VALUE : S_AFTER_ATTRIBUTE_NAME;
                }
            } else {
                BufAdd(p, c);
            }
            return CONSUMED;
        case S_AFTER_ATTRIBUTE_NAME:
            if (IsBlank(u)) return CONSUMED;
            if (c == '>') {
                SGML_StartTag(p);
                p->state = S_TEXT;
            } else if (c == '=') {
                p->state = S_BEFORE_VALUE;
            } else {
                BufAdd(p, c);  // the attribute before stays present without a value
                p->state = S_ATTRIBUTE_NAME;
            }
            return CONSUMED;
        case S_BEFORE_VALUE:
            if (IsBlank(u)) return CONSUMED;
            if (c == '>') {
                SGML_StartTag(p);
                p->state = S_TEXT;
            } else if (c == '"') {
                p->state = S_QUOTED_VALUE;
            } else if (c == '\'') {
                p->state = S_APOSTROPHE_VALUE;
            } else {
                BufAdd(p, c);
                p->state = S_UNQUOTED_VALUE;
            }
            return CONSUMED;
        case S_UNQUOTED_VALUE:
            if (c == '&') {
                BeginReferenceInValue(p);
            } else if (!IsBlank(u) && c != '>') {
                BufAdd(p, c);
            } else {
                EndValue(p);
                SGML_EndOfAttributePart(p, c);
            }
            return CONSUMED;
        case S_APOSTROPHE_VALUE:
        case S_QUOTED_VALUE: {
            char quote = p->state == S_APOSTROPHE_VALUE ? '\'' : '"';
            if (c == quote) {
                EndValue(p);
                p->state = S_BEFORE_ATTRIBUTE;
            } else if (c == '>' && !Prefs.strict_html) {
                EndValue(p);
                SGML_StartTag(p);
                p->state = S_TEXT;
            } else if (BufLength(p) < kQuotedValueLimit) {
                if (c == '&')
                    BeginReferenceInValue(p);
                else
                    BufAdd(p, c);
            }
            return CONSUMED;
        }
        case S_VALUE_REFERENCE: {
            if (IsNameChar(u) || c == '#') {
                if (BufLength(p) < kQuotedValueLimit) BufAdd(p, c);
                return CONSUMED;
            }
            int replaced = SGML_ResolveEntity(p);
            p->state = p->saved_state;
            return replaced ? CONSUMED : AGAIN;
        }
        case S_AFTER_AMPERSAND:
            if (c == '#') {
                p->state = S_NUMERIC_REFERENCE;
                return CONSUMED;
            }
            p->state = S_NAMED_REFERENCE;
            [[fallthrough]];
        case S_NAMED_REFERENCE: {
            if (IsNameChar(u)) {
                BufAdd(p, c);
                return CONSUMED;
            }
            int entity = SGML_EmitEntity(p, BufText(p));
            p->state = S_TEXT;
            return entity ? CONSUMED : AGAIN;
        }
        case S_NUMERIC_REFERENCE:
            if (IsNameChar(u)) {
                BufAdd(p, c);
            } else {
                const char* digits = BufText(p);
                int code = LeadingDecimalByte(digits);
                p->state = S_TEXT;
                if (code < 0) {
                    // Shown as written, with the character that ended it.
                    PutChar(p, '&');
                    PutChar(p, '#');
                    for (const char* d = digits; *d; ++d) PutChar(p, *d);
                    return AGAIN;
                }
                if (code) PutChar(p, (char)code);
            }
            return CONSUMED;
        case S_END_TAG_NAME:
            if (IsNameChar(u)) {
                BufAdd(p, c);
            } else {
                const char* name = BufText(p);
                const TagRecord* tag = *name ? SGML_FindTag(p->dtd, name) : Innermost(p);
                if (tag) {
                    p->current_tag = tag;
                    SGML_EndTag(p, tag);
                }
                BufClear(p);
                p->attribute_index = -1;
                p->state = c == '>' ? S_TEXT : S_SKIP_TO_GT;
            }
            return CONSUMED;
        case S_SKIP_TO_GT:
            if (c == '>') p->state = S_TEXT;
            return CONSUMED;
        case S_BANG:
            p->state = c == '-' ? S_BANG_DASH : c == '>' ? S_TEXT : S_SKIP_TO_GT;
            return CONSUMED;
        case S_BANG_DASH:
            p->state = c == '-' ? S_COMMENT : c == '>' ? S_TEXT : S_SKIP_TO_GT;
            return CONSUMED;
        case S_COMMENT:
            if (c == '-') p->state = S_COMMENT_DASH;
            return CONSUMED;
        case S_COMMENT_DASH:
            p->state = c == '-' ? S_COMMENT_DASHES : S_COMMENT;
            return CONSUMED;
        case S_COMMENT_DASHES:
            if (c == '>')
                p->state = S_TEXT;
            else if (c != '-')
                p->state = S_COMMENT;
            return CONSUMED;
    }
    p->state = S_TEXT;  // not reached: every state is handled above
    return CONSUMED;
}

// ---- The stream

const TagRecord* SGML_FindTag(const HTMLDtd* dtd, const char* name) {
    return Dtd_FindTag(dtd, name);
}

Stream* SGML_New(WindowContext* window, const HTMLDtd* dtd, StructuredStream* target,
                 Request* request) {
    if (!target || !target->isa) return nullptr;
    SGMLParser* p = static_cast<SGMLParser*>(Mem_Alloc(sizeof(SGMLParser)));
    CharBuffer* buffer = CBuf_New(128);
    if (!p || !buffer) {
        Mem_Free(p);
        CBuf_Free(buffer);
        Err_Report(window, ERR_PARSE_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    // The block comes zeroed: state 0, no open elements, no values, nothing present.
    p->isa = &kSGMLParserClass;
    p->dtd = dtd;
    p->target_class = target->isa;
    p->target = target;
    p->content_length = request ? request->content_length : 0;
    p->attribute_index = -1;
    p->name_buffer = buffer;
    p->window = window;
    if (p->content_length != 0) Progress_SetRange(window, 0, 100, p->content_length);
    return reinterpret_cast<Stream*>(p);
}

int16_t SGML_PutCharacter(Stream* stream, char c) {
    SGMLParser* p = reinterpret_cast<SGMLParser*>(stream);
    if (!p) return 0;
    p->consumed = (int32_t)((uint32_t)p->consumed + 1);
    if (p->content_length != 0) Progress_Update(p->window, p->consumed);
    if (p->target_class->put_source) {
        if (!PutSource(p, &c)) return 0;
        // The source copy gets CR LF line ends; the tokenizer sees the CR alone.
        if (c == 13 && !PutSource(p, "\n")) return 0;
    }
    // Only a reference state, or a '<' that begins no tag, hands the character on, and the
    // text and value states it hands it to always keep it; the bound is a guard.
    for (int pass = 0; pass < 3 && Process(p, c) == AGAIN; ++pass) {
    }
    return 1;
}

int16_t SGML_PutString(Stream* stream, const char* text) {
    if (!text) return 1;
    for (; *text; ++text)
        if (!SGML_PutCharacter(stream, *text)) return 0;
    return 1;
}

int16_t SGML_Write(Stream* stream, const char* data, int32_t count) {
    SGMLParser* p = reinterpret_cast<SGMLParser*>(stream);
    if (!p) return 0;
    for (int32_t i = 0; data && i < count; ++i)
        if (!SGML_PutCharacter(stream, data[i])) return 0;
    if (p->target_class->block_done) p->target_class->block_done(p->target);
    return 1;
}

void SGML_Free(Stream* stream) {
    SGMLParser* p = reinterpret_cast<SGMLParser*>(stream);
    if (!p) return;
    FreeStack(p);
    if (p->target_class->free) p->target_class->free(p->target);
    CBuf_Free(p->name_buffer);
    FreeValues(p);
    if (p->content_length != 0) Progress_Update(p->window, p->content_length);
    Mem_Free(p);
}

void SGML_Abort(Stream* stream, int16_t reason) {
    SGMLParser* p = reinterpret_cast<SGMLParser*>(stream);
    if (!p) return;
    FreeStack(p);
    if (p->target_class->abort) p->target_class->abort(p->target, reason);
    CBuf_Free(p->name_buffer);
    FreeValues(p);
    Mem_Free(p);
}

// The formatter's core: the state, the element pool, text runs and the end of a document.
// The element operations that tags map to are in format_tags.cpp.
#include "browser/html/format.h"

#include <cstring>

#include "browser/core/dest.h"
#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/forms.h"
#include "browser/html/layout.h"
#include "browser/html/scroll.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/resource.h"
#include "browser/services.h"

// A Document without a sheet (none could be made at start-up) is formatted as normal text.
static const ElementStyle s_plain_style = {1, 1, 0, 0, 0, 3, 0};

const ElementStyle* Fmt_Style(const Document* doc, int index) {
    if (index < 0 || index >= STYLE_COUNT) index = STYLE_NORMAL;
    if (doc && doc->style && doc->style->styles[index]) return doc->style->styles[index];
    if (doc && doc->style && doc->style->styles[STYLE_NORMAL])
        return doc->style->styles[STYLE_NORMAL];
    return &s_plain_style;
}

int32_t Fmt_PoolAppend(Document* doc, const char* text, int32_t length) {
    if (!doc || !text || !doc->pool.methods || !doc->pool.methods->append) return 0;
    return doc->pool.methods->append(&doc->pool, text, length);
}

int32_t Fmt_PoolAppendField(Document* doc, const char* text) {
    if (!text || !*text) return 0;
    size_t n = strlen(text);
    return Fmt_PoolAppend(doc, text, n > 0xFFFF ? 0xFFFF : (int32_t)n);
}

FormatterState* Fmt_Create(WindowContext* window, Request* request, Stream*, ByteBuffer* source) {
    if (!window) return nullptr;
    FormatterState* s = static_cast<FormatterState*>(Mem_Alloc(sizeof(FormatterState)));
    if (!s) return nullptr;
    s->window = window;
    s->line_start = 1;
    s->current_select = -1;
    s->base_font_size = 3;
    s->record_history = request && (request->flags & REQ_HISTORY) ? 1 : 0;
    const Destination* dest = request ? request->dest : nullptr;
    const char* fragment =
        dest ? (dest->working_fragment ? dest->working_fragment : dest->fragment) : nullptr;
    // Kept as a copy: the Destination's maker may free it while the page still arrives.
    if (fragment && *fragment && !(s->fragment = Str_Dup(fragment))) {
        Mem_Free(s);
        return nullptr;
    }
    if (window->current) Doc_Hide(window->current, window);
    Document* d = Doc_Create(window, request, source);
    if (!d) {
        Mem_Free(s->fragment);
        Mem_Free(s);
        return nullptr;
    }
    s->document = d;
    s->placeholder_offset = Pool_Length(&d->pool);
    s->placeholder_length = (int16_t)Fmt_PoolAppendField(d, App_LoadString(IDS_IMAGE_PLACEHOLDER));
    Doc_Show(d, window);
    return s;
}

// 1024 at first, then twice the capacity, else 20 more; the new part is zeroed. False when
// neither can be had.
static bool Fmt_GrowElements(Document* d) {
    return Mem_GrowArray(&d->elements, &d->element_capacity, d->element_count, 1024, 20);
}

int32_t Fmt_NewElement(FormatterState* s, int kind) {
    if (!s || !s->document) return -1;
    if (s->textarea_capture) Form_EndTextArea(s);
    Document* d = s->document;
    if (d->element_count >= d->element_capacity || !d->elements)
        if (!Fmt_GrowElements(d)) return -1;
    s->text_run_open = 0;
    s->previous_element = s->current_element;
    int32_t index = d->element_count++;
    s->current_element = index;
    Element* e = &d->elements[index];
    memset(e, 0, sizeof *e);
    // Linked to the element appended last, so the first element starts the chain with -1.
    int32_t last = d->last_element;
    if (last >= 0 && last < index) d->elements[last].next = index;
    e->previous = last >= 0 ? last : -1;
    e->next = -1;
    d->last_element = index;
    e->kind = (int8_t)kind;
    e->font_index = -1;
    if (s->in_link) {
        e->flags |= ELF_LINK;
        e->link_offset = s->link_offset;
        e->link_length = (uint16_t)(s->link_length > 0xFFFF ? 0xFFFF : s->link_length);
        if (Doc_IsLinkVisited(d, e)) e->flags |= ELF_VISITED;
    }
    if (s->highlight) e->flags |= ELF_HIGHLIGHT;
    if (s->anchor_name[0] && (kind == ELE_TEXT || kind == ELE_IMAGE)) {
        int32_t offset = Pool_Length(&d->pool);
        int32_t n = Fmt_PoolAppendField(d, s->anchor_name);
        if (n > 0) {
            e->flags |= ELF_NAME;
            e->name_offset = offset;
            e->name_length = (uint16_t)n;
        }
        s->anchor_name[0] = 0;
    }
    if (kind == ELE_TEXT) {
        e->font_size = Fmt_Style(d, s->style_index)->font_size;
        e->text_offset = Pool_Length(&d->pool);
        e->text_length = 0;
        if (s->font_depth > 0 && s->font_depth <= FMT_FONT_MAX) {
            const FmtFontEntry& top = s->font_stack[s->font_depth - 1];
            if (top.flags & FMT_FONT_SIZE) e->font_size = top.size;
            if (top.flags & FMT_FONT_COLOR) {
                e->flags |= ELF_COLOR;
                e->color = top.color;
            }
        }
    }
    e->style = s->style_index;
    e->style_flags = s->style_flags;
    return index;
}

// ---- Text

static bool Fmt_OpenRun(FormatterState* s) {
    if (s->text_run_open) return true;
    if (Fmt_NewElement(s, ELE_TEXT) < 0) return false;
    s->text_run_open = 1;
    return true;
}

// Appends one character to the open run. A full run (its length is 16 bits) goes on in a new
// run of the same look, and so does a run that no longer ends the pool: a SELECT's chosen
// option, for one, is stored in the pool while the blank before its first OPTION is open.
static void Fmt_AppendChar(FormatterState* s, char c) {
    Document* d = s->document;
    const Element* run = &d->elements[s->current_element];
    if (run->text_length >= 0xFFFF ||
        run->text_offset + run->text_length != Pool_Length(&d->pool)) {
        s->text_run_open = 0;
        if (!Fmt_OpenRun(s)) return;
    }
    // Text arrives a character at a time: while the block has room the character is stored in
    // place, as the pool's append would store it.
    TextPool* pool = &d->pool;
    int32_t stored;
    if (pool->text && (int64_t)pool->used + 1 < pool->size) {
        pool->text[pool->used++] = c;
        stored = 1;
    } else {
        stored = Fmt_PoolAppend(d, &c, 1);
    }
    Element* e = &d->elements[s->current_element];
    e->text_length = (uint16_t)(e->text_length + stored);
    if (stored > 0) s->last_char = c;
}

static bool Fmt_IsWhite(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }

static void Fmt_CaptureOption(FormatterState* s, char c) {
    int len = s->option_text_length;
    if (len < 0 || len >= FMT_NAME_MAX) return;
    if (c == '\r' || c == '\n') return;
    if (c == ' ' && len == 0) return;
    s->option_text[len] = c;
    s->option_text[len + 1] = 0;
    s->option_text_length = (int16_t)(len + 1);
}

static void Fmt_CaptureTextArea(FormatterState* s, char c) {
    ByteBuffer* b = &s->textarea_text;
    if (c == '\r' || c == '\n') {
        // Both bytes of the line end or neither.
        if (b->length > b->capacity - 2 && ByteBuf_Grow(b) != 0) return;
        ByteBuf_AddBytes(b, "\r\n", 2);
    } else {
        ByteBuf_AddByte(b, c);
    }
}

static void Fmt_AddCollapsed(FormatterState* s, unsigned char c) {
    if (c < 128 && Fmt_IsWhite(c)) c = ' ';
    if (c == ' ') {
        if (s->line_start || (s->last_char == ' ' && s->text_run_open)) return;
        if (!Fmt_OpenRun(s)) return;
        Fmt_AppendChar(s, ' ');
        return;
    }
    if (!Fmt_OpenRun(s)) return;
    s->line_start = 0;
    s->space_suppressed = 0;
    Fmt_AppendChar(s, (char)c);
}

static void Fmt_AddPreformatted(FormatterState* s, char c) {
    if (c == '\n' || c == '\f' || c == '\r') {
        // A CR right after a LF, or a third CR in a row, is part of a line end already made.
        bool skip = c == '\r' && (s->last_line_end == '\n' ||
                                  (s->last_line_end == '\r' && s->before_line_end == '\r'));
        s->before_line_end = s->last_line_end;
        s->last_line_end = c;
        if (!skip) Fmt_LineBreak(s);
        return;
    }
    s->last_line_end = 0;
    s->before_line_end = 0;
    if (c == '\t') {
        Fmt_NewElement(s, ELE_TAB);
        return;
    }
    if (!Fmt_OpenRun(s)) return;
    Fmt_AppendChar(s, c);
}

void Fmt_AddChar(FormatterState* s, char c) {
    // A zero byte would end the text for every reader of the pool or of a captured value.
    if (!s || !s->document || c == 0) return;
    if (s->option_capture) {
        Fmt_CaptureOption(s, c);
        return;
    }
    if (s->textarea_capture) {
        Fmt_CaptureTextArea(s, c);
        return;
    }
    if (Fmt_Style(s->document, s->style_index)->collapse)
        Fmt_AddCollapsed(s, (unsigned char)c);
    else
        Fmt_AddPreformatted(s, c);
}

void Fmt_AddString(FormatterState* s, const char* text) {
    if (!s || !text) return;
    s->text_run_open = 0;
    for (const char* p = text; *p; ++p) Fmt_AddChar(s, *p);
}

// ---- Progressive layout and the end of a document

static void Fmt_LowerProgress(FormatterState* s) {
    if (Progress_GetLevel(s->window) > 2) Progress_SetLevel(s->window, 2, 0x7fff);
}

static void Fmt_DropFragment(FormatterState* s) {
    Mem_Free(s->fragment);
    s->fragment = nullptr;
}

void Fmt_ScrollToFragment(FormatterState* s) {
    if (!s || !s->document) return;
    Document* d = s->document;
    if (d->complete || Prefs.reformat_handling == 0) return;
    if (!s->fragment) {
        Fmt_LowerProgress(s);
        if (s->current_element > 0) Layout_Reformat(s->window);
        return;
    }
    int32_t anchor = Doc_FindNamedAnchor(d, s->fragment);
    // Not laid out until the anchor has something after it to show.
    if (anchor < 0 || anchor == d->last_element) return;
    Layout_Reformat(s->window);
    if (Scroll_ToElement(s->window, anchor)) {
        Fmt_LowerProgress(s);
        Fmt_DropFragment(s);
    } else {
        d->last_valid_line = -1;
    }
}

static void Fmt_Release(FormatterState* s) {
    Fmt_DropFragment(s);
    if (s->textarea_text.data) ByteBuf_FreeData(&s->textarea_text);
    Mem_Free(s);
}

void Fmt_EndDocument(FormatterState* s) {
    if (!s) return;
    Document* d = s->document;
    if (d) {
        // Tables still open at the end are closed: a layout waits at a table until it is
        // complete, so nothing from the first of them on would ever be shown.
        for (int32_t guard = d->table_stack.count;
             guard-- > 0 && !DynArray_IsEmpty(&d->table_stack);)
            Table_End(s);
        Fmt_NewElement(s, ELE_END);
        d->complete = 1;
        if (Prefs.reformat_handling != 0) {
            if (s->fragment) {
                int32_t anchor = Doc_FindNamedAnchor(d, s->fragment);
                if (anchor >= 0 && anchor != d->last_element) {
                    Fmt_LowerProgress(s);
                    Layout_Reformat(s->window);
                    Scroll_ToElement(s->window, anchor);
                    Fmt_DropFragment(s);
                }
            } else {
                Fmt_LowerProgress(s);
                Layout_Reformat(s->window);
            }
        }
    }
    Fmt_Release(s);
}

void Fmt_Free(FormatterState* s) {
    if (!s) return;
    if (s->document) {
        Fmt_NewElement(s, ELE_END);
        Layout_Reformat(s->window);
        Scroll_FlushBars(s->window);  // the page ends here: its bars show all of it
    }
    Fmt_Release(s);
}

// Plain-text rendering: walks the Element chain, not the source, since the formatter has
// already resolved entities, blanks and line breaks.
#include "browser/html/textout.h"

#include "browser/core/buffer.h"
#include "browser/core/document.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/format.h"
#include "browser/html/style.h"
#include "browser/services.h"

// The indentation state of the conversion under way.
static int16_t s_atLineStart = 1;
static int16_t s_listLevel = 0;

static void Put(TextOutput* out, const char* bytes, int32_t count) {
    if (out->failed || count <= 0) return;
    if (ByteBuf_AddBytes(out->buffer, bytes, count) != 0) out->failed = 1;
}

static void PutChar(TextOutput* out, char c) { Put(out, &c, 1); }

void TextOut_NewLine(TextOutput* out) {
    Put(out, "\r\n", 2);
    ++out->lines;
    out->column = 0;
    s_atLineStart = 1;
}

void TextOut_Indent(TextOutput* out) {
    if (!s_atLineStart) return;
    const int tabs = s_listLevel / 2;
    for (int i = 0; i < tabs; ++i) PutChar(out, '\t');
    if (tabs >= 1) s_atLineStart = 0;
}

void TextOut_WrapWrite(TextOutput* out, const char* text, int32_t count) {
    while (count > 0) {
        if (out->column + count <= TEXTOUT_COLUMNS) {
            TextOut_Indent(out);
            Put(out, text, count);
            out->column += count;
            return;
        }
        // The last blank that still ends the line within the width; the first character of
        // what is left never breaks, so every line carries at least one.
        int32_t blank = TEXTOUT_COLUMNS - out->column;
        if (blank > count - 1) blank = count - 1;
        while (blank > 0 && text[blank] != ' ') --blank;
        if (blank > 0) {
            TextOut_Indent(out);
            Put(out, text, blank + 1);
            out->column += blank + 1;
            text += blank + 1;
            count -= blank + 1;
        } else if (out->column == 0) {
            // A word longer than a line is cut.
            TextOut_Indent(out);
            Put(out, text, TEXTOUT_COLUMNS);
            text += TEXTOUT_COLUMNS;
            count -= TEXTOUT_COLUMNS;
        }
        // Otherwise the word moves to the next line whole.
        TextOut_NewLine(out);
    }
}

// Characters [from, to) of a text run, wrapped or as they are by its style; offsets outside
// the run or the pool are cut to what exists.
static void WriteRun(TextOutput* out, const Document* doc, const Element& e, int32_t from,
                     int32_t to) {
    int32_t length = e.text_length;
    const int32_t pool = Pool_Length(&doc->pool);
    if (e.text_offset < 0 || e.text_offset > pool) return;
    if (length > pool - e.text_offset) length = pool - e.text_offset;
    if (from < 0) from = 0;
    if (to > length) to = length;
    if (from >= to) return;
    const char* text = Pool_Pointer(&doc->pool, e.text_offset);
    if (!text) return;
    if (Fmt_Style(doc, e.style)->collapse == 1) {
        TextOut_WrapWrite(out, text + from, to - from);
    } else {
        TextOut_Indent(out);
        Put(out, text + from, to - from);
    }
}

void TextOut_Element(TextOutput* out, const Document* doc, int32_t element) {
    if (!out || !Doc_ElementAt(doc, element)) return;
    const Element& e = doc->elements[element];
    switch (e.kind) {
        case ELE_TEXT:
            WriteRun(out, doc, e, 0, e.text_length);
            break;
        case ELE_VSPACE:
            for (int i = 0; i < e.line_count; ++i) TextOut_NewLine(out);
            s_atLineStart = 1;
            break;
        case ELE_HR: {
            TextOut_NewLine(out);
            char rule[TEXTOUT_COLUMNS];
            for (char& c : rule) c = '-';
            Put(out, rule, TEXTOUT_COLUMNS);
            TextOut_NewLine(out);
            break;
        }
        case ELE_BREAK:
            // A break at the start of a filled line adds no empty line.
            if (out->column > 0 || Fmt_Style(doc, e.style)->collapse == 0) TextOut_NewLine(out);
            s_atLineStart = 1;
            break;
        case ELE_TAB:
            PutChar(out, '\t');
            break;
        case ELE_LIST_BEGIN:
        case ELE_LIST_END:
        case ELE_INDENT_BEGIN:
        case ELE_INDENT_END:
        case ELE_ITEM_BEGIN:
        case ELE_ITEM_END:
            s_listLevel = e.list_level;
            break;
        default:
            break;  // images, form controls, tables and the rest have no text
    }
}

static bool Begin(TextOutput* out) {
    *out = TextOutput{};
    s_atLineStart = 1;
    s_listLevel = 0;
    out->buffer = ByteBuf_New();
    return out->buffer != nullptr;
}

// The text with its zero byte behind it, or null when a byte could not be appended.
static ByteBuffer* Finish(TextOutput* out) {
    if (!out->failed && ByteBuf_AddByte(out->buffer, 0) == 0) {
        --out->buffer->length;
        return out->buffer;
    }
    ByteBuf_Free(out->buffer);
    return nullptr;
}

ByteBuffer* TextOut_Document(WindowContext* window) {
    const Document* doc = window ? window->current : nullptr;
    if (!doc) return nullptr;
    TextOutput out;
    if (!Begin(&out)) return nullptr;
    Progress_Push(window, 3, App_LoadString(IDS_FORMATTING_PLAIN_TEXT));
    Progress_SetRange(window, 0, 100, doc->element_count > 0 ? doc->element_count : 1);
    // The walk is bounded by the element count, so a damaged chain cannot loop.
    int32_t written = 0;
    for (int32_t i = doc->element_count > 0 ? 0 : -1;
         Doc_ElementAt(doc, i) && written < doc->element_count; i = doc->elements[i].next) {
        TextOut_Element(&out, doc, i);
        Progress_Update(window, ++written);
    }
    Progress_Pop(window);
    return Finish(&out);
}

ByteBuffer* TextOut_Selection(WindowContext* window) {
    const Document* doc = window ? window->current : nullptr;
    if (!doc || doc->sel_start_element < 0 || doc->sel_end_element < 0) return nullptr;
    const int32_t first = doc->sel_start_element, last = doc->sel_end_element;
    if (!Doc_ElementAt(doc, first) || !Doc_ElementAt(doc, last)) return nullptr;
    TextOutput out;
    if (!Begin(&out)) return nullptr;
    Progress_Push(window, 3, App_LoadString(IDS_CONVERTING_SELECTION));
    const Element* e = &doc->elements[first];
    int32_t i = first;
    bool done = false;
    if (e->kind == ELE_TEXT) {
        if (first == last) {
            WriteRun(&out, doc, *e, doc->sel_start_offset, doc->sel_end_offset);
            done = true;
        } else {
            WriteRun(&out, doc, *e, doc->sel_start_offset, e->text_length);
            i = e->next;
        }
    }
    if (!done) {
        int32_t steps = doc->element_count;
        for (; Doc_ElementAt(doc, i) && i != last && steps-- > 0; i = doc->elements[i].next)
            TextOut_Element(&out, doc, i);
        if (i == last) {
            const Element& end = doc->elements[last];
            if (end.kind == ELE_TEXT)
                WriteRun(&out, doc, end, 0, doc->sel_end_offset);
            else
                TextOut_Element(&out, doc, last);
        }
    }
    Progress_Pop(window);
    return Finish(&out);
}

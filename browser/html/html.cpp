// The "text/html" structured stream: decides, tag by tag, which formatter, table, form or
// image-map operation runs, keeps the source text and the title, and tracks paragraph styles.
#include "browser/html/html.h"

#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/url.h"
#include "browser/html/dtd.h"
#include "browser/html/element.h"
#include "browser/html/format.h"
#include "browser/html/forms.h"
#include "browser/html/map.h"
#include "browser/html/sgml.h"
#include "browser/html/style.h"
#include "browser/html/table.h"

namespace {

// The cast holds only while HTMLObject starts with the same class pointer as StructuredStream.
// HTML_New sets that pointer to kHTMLClass, and callers reach the methods through it.
HTMLObject* Self(StructuredStream* stream) { return reinterpret_cast<HTMLObject*>(stream); }

bool IsWhite(char c) {
    unsigned char u = (unsigned char)c;
    return u == 32 || (u >= 9 && u <= 13);
}

// Elements kept on the stack: neither empty nor passed through unnested.
bool IsRecorded(const HTMLObject* o, int element) {
    // StartElement and EndElement both ask this, so an element that was not pushed is not popped
    // either. Identifiers outside the DTD count as not recorded, which keeps the table lookup in
    // range.
    if (element < 0 || element >= o->dtd->tag_count) return false;
    int16_t content = o->dtd->tags[element].content_type;
    return content != DTD_EMPTY && content != DTD_UNNESTED;
}

// An attribute value, null when absent; the arrays may be null for pages built by program code.
struct Attributes {
    const int16_t* present;
    const char* const* values;
    const char* operator[](int i) const {
        // An attribute written without a value can be present and still give null here. Code that
        // must tell that from an absent attribute asks Given, as the TABLE border does.
        return present && values && present[i] ? values[i] : nullptr;
    }
    int Given(int i) const { return present ? present[i] : 0; }
};

void CopyBase(HTMLObject* o, const char* url) {
    o->base_url[0] = 0;
    // A null URL leaves the base empty. A longer one is cut at HTML_BASE_MAX characters, and the
    // last byte is set to zero afterwards whatever was copied.
    if (url) Str_CopyN(o->base_url, url, HTML_BASE_MAX);
    o->base_url[HTML_BASE_MAX] = 0;
}

// A URL attribute made absolute, or null when it is absent.
char* Absolute(const char* url, const char* base) {
    return url ? HTML_MakeAbsolute(url, base) : nullptr;
}

// Releases the object and what it holds, without passing anything on.
void Release(HTMLObject* o) {
    // The source buffer and the formatter are not released here. Whoever calls this must have
    // dealt with them first, as HTML_New and HTML_Present do on their failure paths.
    CBuf_Clear(&o->title);
    Mem_Free(o);
}

void TitleAdd(HTMLObject* o, char c) { CBuf_AddChar(&o->title, c); }

void SetTitle(HTMLObject* o) {
    CharBuffer* t = &o->title;
    if (CBuf_Terminate(t) != 0) {
        // The block is full and cannot grow: its last character gives way to the terminator.
        if (!t->data || t->used <= 0) {
            Fmt_SetTitle(o->formatter, "");
            return;
        }
        t->data[t->used - 1] = 0;
    }
    Fmt_SetTitle(o->formatter, t->data);
}

// Whether a line-keeping element is open around the innermost one (a CODE or link in PRE).
bool InsideLiteral(const HTMLObject* o) {
    // The walk stops above stack[0], the base entry that stands for no element. For a B inside a
    // PRE the first step sees B and the second finds PRE.
    for (const HTMLStackEntry* e = o->top; e > o->stack; --e) {
        switch (e->element) {
            case HTML_LISTING:
            case HTML_PLAINTEXT:
            case HTML_PRE:
            case HTML_XMP:
                return true;
            default:
                break;
        }
    }
    return false;
}

// Text outside the literal elements: white space waits while a style is pending. A line end
// stays one inside PRE and its kin, whatever inline element is innermost.
void AddText(HTMLObject* o, char c) {
    if (o->style_pending) {
        // For a heading start followed by two spaces and "Title", the spaces vanish, then the T
        // applies the heading style and is added. Without this the blanks would open the new
        // paragraph.
        if (IsWhite(c)) return;
        HTML_ApplyStyle(o);
    }
    if (c == '\r' && !InsideLiteral(o)) c = ' ';
    Fmt_AddChar(o->formatter, c);
}

enum Route { ROUTE_DROP, ROUTE_LITERAL, ROUTE_TITLE, ROUTE_TEXT };

// Only the innermost element decides. Text in a B inside PRE therefore takes the ordinary route,
// and AddText has to look further down the stack to keep its line ends. The base entry's element
// is -1, so text outside any element is ordinary too.
Route RouteOf(const HTMLObject* o) {
    switch (o->top->element) {
        case HTML_COMMENT:
            return ROUTE_DROP;
        case HTML_LISTING:
        case HTML_PLAINTEXT:
        case HTML_PRE:
        case HTML_TEXTAREA:
        case HTML_XMP:
            return ROUTE_LITERAL;
        case HTML_TITLE:
            return ROUTE_TITLE;
        default:
            return ROUTE_TEXT;
    }
}

// ---- Class methods.

void PutCharacter(StructuredStream* stream, char c) {
    HTMLObject* o = Self(stream);
    switch (RouteOf(o)) {
        case ROUTE_DROP:
            break;
        case ROUTE_LITERAL:
            Fmt_AddChar(o->formatter, c);
            break;
        case ROUTE_TITLE:
            TitleAdd(o, IsWhite(c) ? ' ' : c);
            break;
        case ROUTE_TEXT:
            AddText(o, c);
            break;
    }
}

void PutString(StructuredStream* stream, const char* text) {
    HTMLObject* o = Self(stream);
    if (!text) return;
    switch (RouteOf(o)) {
        case ROUTE_DROP:
            break;
        case ROUTE_LITERAL:
            Fmt_AddString(o->formatter, text);
            break;
        case ROUTE_TITLE:
            CBuf_AddString(&o->title, text);
            break;
        case ROUTE_TEXT:
            for (const char* p = text; *p; ++p) AddText(o, *p);
            break;
    }
}

void Write(StructuredStream* stream, const char* data, int32_t count) {
    for (int32_t i = 0; i < count; ++i) PutCharacter(stream, data[i]);
}

void PutEntity(StructuredStream* stream, int entity) {
    HTMLObject* o = Self(stream);
    // An unknown entity number writes nothing. A known one is replaced by its text, which takes
    // the same route as typed text, so an entity in a TITLE ends up in the title.
    if (entity < 0 || entity >= o->dtd->entity_count) return;
    PutString(stream, o->dtd->entity_texts[entity]);
}

int PutSource(StructuredStream* stream, const char* data, int32_t count) {
    HTMLObject* o = Self(stream);
    ByteBuffer* b = o->source;
    if (!b) return -1;
    // The tokenizer hands the source on a character at a time.
    if (count == 1 && data && b->data && b->length < b->capacity) {
        b->data[b->length++] = *data;
        return 0;
    }
    return ByteBuf_AddBytes(b, data, count) < 0 ? -1 : 0;
}

void BlockDone(StructuredStream* stream) { Fmt_ScrollToFragment(Self(stream)->formatter); }

// The element's operation runs first and the push comes last, so the stack entry records the style
// in force inside the element. Absolute URLs made here are freed right after the call that
// receives them.
void StartElement(StructuredStream* stream, int element, const int16_t* present,
                  const char* const* values) {
    HTMLObject* o = Self(stream);
    FormatterState* f = o->formatter;
    const Attributes a = {present, values};
    const char* base = o->base_url;

    switch (element) {
        case HTML_A: {
            HTML_ApplyStyle(o);
            const char* href = a[HTML_A_HREF];
            // A target within the page stays as written; a URL that cannot be made gives no link.
            const bool local = href && href[0] == '#';
            char* target = href && !local ? HTML_MakeAbsolute(href, base) : nullptr;
            Fmt_Anchor(f, local ? href : target, a[HTML_A_NAME]);
            Mem_Free(target);
            break;
        }
        case HTML_ADDRESS:
            // Block styles are only noted here. They reach the formatter with the first visible
            // text or with an element that applies them, so an empty block followed by its end
            // need not change the formatter's style.
            HTML_SetPendingStyle(o, STYLE_ADDRESS);
            break;
        case HTML_BLOCKQUOTE:
            HTML_SetPendingStyle(o, STYLE_BLOCKQUOTE);
            break;
        case HTML_H1:
        case HTML_H2:
        case HTML_H3:
        case HTML_H4:
        case HTML_H5:
        case HTML_H6:
        case HTML_H7:
            // H3 gives STYLE_H1 + 2. This depends on both the element numbers and the style
            // numbers running from H1 to H7 without a gap.
            HTML_SetPendingStyle(o, (int16_t)(STYLE_H1 + (element - HTML_H1)));
            break;
        case HTML_AREA:
            if (o->map)
                Map_AddArea(o->map, a[HTML_AREA_COORDS], a[HTML_AREA_HREF],
                            a.Given(HTML_AREA_NOHREF), a[HTML_AREA_SHAPE]);
            break;
        case HTML_B:
        case HTML_STRONG:
            // The pending paragraph style goes first because setting a style replaces the
            // character flags; applied later, at the first text, it would wipe out the bold just
            // set. The other inline elements that apply it first do so for the same reason.
            HTML_ApplyStyle(o);
            Fmt_SetStyleFlag(f, 1, SF_BOLD);
            break;
        case HTML_BASE: {
            const char* href = a[HTML_BASE_HREF];
            if (!href) break;
            char* copy = Str_Dup(href);
            // A missing HREF or a failed copy keeps the old base. A new base affects only URLs
            // made absolute from here on; those already handed to the formatter stay as they were.
            if (!copy) break;
            char* trimmed = Str_Trim(copy);
            CopyBase(o, trimmed ? trimmed : "");
            Mem_Free(copy);
            break;
        }
        case HTML_BASEFONT:
            Fmt_BaseFont(f, a[HTML_BASEFONT_SIZE]);
            break;
        case HTML_BODY: {
            char* background = Absolute(a[HTML_BODY_BACKGROUND], base);
            Fmt_Body(f, a[HTML_BODY_ALINK], background, a[HTML_BODY_BGCOLOR], a[HTML_BODY_LINK],
                     a[HTML_BODY_TEXT], a[HTML_BODY_VLINK]);
            Mem_Free(background);
            break;
        }
        case HTML_BR:
            HTML_ApplyStyle(o);
            Fmt_Break(f, a[HTML_BR_CLEAR]);
            break;
        case HTML_CAPTION:
            Table_Caption(f, a[HTML_CAPTION_ALIGN]);
            break;
        case HTML_CENTER:
            Fmt_CenterBegin(f);
            break;
        case HTML_CITE:
        case HTML_DFN:
        case HTML_EM:
        case HTML_I:
            HTML_ApplyStyle(o);
            Fmt_SetStyleFlag(f, 1, SF_ITALIC);
            break;
        case HTML_CODE:
        case HTML_SAMP:
        case HTML_TT:
        case HTML_VAR:
            HTML_ApplyStyle(o);
            Fmt_SetStyleFlag(f, 1, SF_FIXED);
            break;
        case HTML_DD:
            Fmt_DefItem(f);
            break;
        case HTML_DL:
            Fmt_DefListBegin(f);
            break;
        case HTML_DT:
            Fmt_DefTerm(f);
            break;
        case HTML_DIR:
        case HTML_MENU:
        case HTML_OL:
        case HTML_UL:
            Fmt_ListBegin(f, element);
            break;
        case HTML_FONT:
            Fmt_FontBegin(f, a[HTML_FONT_COLOR], a[HTML_FONT_FACE], a[HTML_FONT_SIZE]);
            break;
        case HTML_FORM: {
            const char* action = a[HTML_FORM_ACTION];
            char* url = action ? HTML_MakeAbsolute(action, base) : nullptr;
            // A form with no ACTION, or one whose URL cannot be made, gets the current base URL as
            // its action.
            Form_Begin(f, url ? url : base, a[HTML_FORM_METHOD]);
            Mem_Free(url);
            break;
        }
        case HTML_HL:
            Fmt_HighlightBegin(f);
            break;
        case HTML_HR:
            HTML_ApplyStyle(o);
            Fmt_AddRule(f, a[HTML_HR_SIZE], a[HTML_HR_ALIGN], a[HTML_HR_WIDTH],
                        a.Given(HTML_HR_NOSHADE));
            break;
        case HTML_IMAGE:
        case HTML_IMG: {
            // IMAGE and IMG take the same attribute list.
            const char* src_value = a[HTML_IMG_SRC];
            if (!src_value) break;
            char* src = HTML_MakeAbsolute(src_value, base);
            char* usemap = nullptr;
            if (const char* u = a[HTML_IMG_USEMAP]) {
                // The blanks are skipped only to look for '#'; the untouched value is passed on
                // because HTML_MakeAbsolute trims its own copy.
                const char* p = u;
                while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
                // A map of this page stays with this page, whatever BASE says.
                usemap =
                    HTML_MakeAbsolute(u, *p == '#' && o->document_url ? o->document_url : base);
            }
            HTML_ApplyStyle(o);
            Fmt_AddImage(f, src, a[HTML_IMG_WIDTH], a[HTML_IMG_HEIGHT], a[HTML_IMG_ALIGN],
                         a.Given(HTML_IMG_ISMAP), usemap, a[HTML_IMG_ALT], a[HTML_IMG_BORDER],
                         a[HTML_IMG_HSPACE], a[HTML_IMG_VSPACE], a[HTML_IMG_DOCK]);
            Mem_Free(src);
            Mem_Free(usemap);
            break;
        }
        case HTML_INPUT: {
            char* src = Absolute(a[HTML_INPUT_SRC], base);
            HTML_ApplyStyle(o);
            Form_AddInput(f, a.Given(HTML_INPUT_CHECKED), a.Given(HTML_INPUT_DISABLED),
                          a[HTML_INPUT_MAX], a[HTML_INPUT_MIN], a[HTML_INPUT_NAME],
                          a[HTML_INPUT_SIZE], a[HTML_INPUT_TYPE], a[HTML_INPUT_VALUE],
                          a[HTML_INPUT_MAXLENGTH], a[HTML_INPUT_ALIGN], src);
            Mem_Free(src);
            break;
        }
        case HTML_ISINDEX: {
            HTML_ApplyStyle(o);
            const char* action = a[HTML_ISINDEX_ACTION];
            char* url = action ? HTML_MakeAbsolute(action, base) : nullptr;
            Fmt_IsIndex(f, url ? url : base, nullptr);
            Mem_Free(url);
            break;
        }
        case HTML_KBD:
            Fmt_SetStyleFlag(f, 1, SF_BOLD);
            Fmt_SetStyleFlag(f, 1, SF_FIXED);
            break;
        case HTML_LI:
            HTML_ApplyStyle(o);
            Fmt_ListItem(f);
            break;
        case HTML_LISTING:
            // Text of a literal element goes straight to the formatter and never through AddText,
            // so nothing later would apply the style. It is therefore applied at once here, and
            // likewise for XMP, PLAINTEXT and PRE.
            HTML_SetPendingStyle(o, STYLE_LISTING);
            HTML_ApplyStyle(o);
            break;
        case HTML_XMP:
            HTML_SetPendingStyle(o, STYLE_XMP);
            HTML_ApplyStyle(o);
            break;
        case HTML_PLAINTEXT:
            HTML_SetPendingStyle(o, STYLE_PLAINTEXT);
            HTML_ApplyStyle(o);
            break;
        case HTML_PRE:
            HTML_SetPendingStyle(o, STYLE_PRE);
            HTML_ApplyStyle(o);
            break;
        case HTML_MAP:
            // A MAP start inside an open MAP finishes the open one first, so maps do not nest.
            // Without a NAME no map is open afterwards, and AREA elements are ignored until the
            // next named one.
            if (o->map) {
                Map_EndParse(o->map);
                o->map = nullptr;
            }
            if (const char* name = a[HTML_MAP_NAME])
                o->map = Map_BeginMap(name, o->document_url, o->base_url);
            break;
        case HTML_OPTION:
            Form_BeginOption(f, a.Given(HTML_OPTION_SELECTED), a[HTML_OPTION_VALUE]);
            break;
        case HTML_P:
            HTML_ApplyStyle(o);
            Fmt_Paragraph(f, a[HTML_P_ALIGN]);
            break;
        case HTML_S:
        case HTML_STRIKE:
            HTML_ApplyStyle(o);
            Fmt_SetStyleFlag(f, 1, SF_STRIKE);
            break;
        case HTML_SELECT:
            HTML_ApplyStyle(o);
            Form_BeginSelect(f, a[HTML_SELECT_NAME], a.Given(HTML_SELECT_MULTIPLE),
                             a[HTML_SELECT_SIZE]);
            break;
        case HTML_TABLE: {
            // A style still pending from before the table belongs before it: applied at the
            // first text of a cell it would replace the cell's bold and break its first line.
            HTML_ApplyStyle(o);
            const char* border = a[HTML_TABLE_BORDER];
            // A bare BORDER has no value, so it is passed as an empty string; null is kept for a
            // table without the attribute.
            if (!border && a.Given(HTML_TABLE_BORDER)) border = "";
            Table_Begin(f, a[HTML_TABLE_ALIGN], border, a[HTML_TABLE_BORDERSTYLE],
                        a[HTML_TABLE_CELLPADDING], a[HTML_TABLE_CELLSPACING], a[HTML_TABLE_NOWRAP],
                        a[HTML_TABLE_WIDTH]);
            break;
        }
        case HTML_TBODY:
        case HTML_TFOOT:
        case HTML_THEAD:
            Table_Section(f);
            break;
        case HTML_TD:
            Table_DataCell(f, a[HTML_TD_ALIGN], a[HTML_TD_COLSPAN], a[HTML_TD_NOWRAP],
                           a[HTML_TD_ROWSPAN], a[HTML_TD_VALIGN]);
            break;
        case HTML_TH:
            Table_HeaderCell(f, a[HTML_TH_ALIGN], a[HTML_TH_COLSPAN], a[HTML_TH_NOWRAP],
                             a[HTML_TH_ROWSPAN], a[HTML_TH_VALIGN]);
            break;
        case HTML_TEXTAREA:
            HTML_ApplyStyle(o);
            Form_BeginTextArea(f, a[HTML_TEXTAREA_COLS], a[HTML_TEXTAREA_NAME],
                               a[HTML_TEXTAREA_ROWS]);
            break;
        case HTML_TITLE:
            // Clearing the count makes a second TITLE replace the first instead of adding to it.
            o->title.used = 0;
            break;
        case HTML_TR:
            Table_Row(f, a[HTML_TR_ALIGN], a[HTML_TR_NOWRAP], a[HTML_TR_VALIGN]);
            break;
        case HTML_U:
            HTML_ApplyStyle(o);
            Fmt_SetStyleFlag(f, 1, SF_UNDERLINE);
            break;
        default:  // HEAD, HTML, NEXTID and the rest
            break;
    }

    if (!IsRecorded(o, element)) return;
    // The base entry takes one place, so HTML_STACK_SIZE - 1 open elements are recorded. Deeper
    // ones are only counted; text inside them is still routed by the last recorded element.
    if (o->top < o->stack + HTML_STACK_SIZE - 1) {
        ++o->top;
        o->top->style = o->pending_style;
        o->top->element = (int16_t)element;
    } else {
        ++o->unrecorded;
    }
}

void EndElement(StructuredStream* stream, int element) {
    HTMLObject* o = Self(stream);
    FormatterState* f = o->formatter;

    // The pop does not compare the element with the top entry, so ends must arrive in nested order
    // for the stack to stay right. The base entry is never popped, which keeps o->top valid after
    // a surplus end.
    if (IsRecorded(o, element)) {
        // An end whose start found the stack full pops nothing, so the stack stays matched.
        if (o->unrecorded > 0)
            --o->unrecorded;
        else if (o->top > o->stack)
            --o->top;
    }

    switch (element) {
        case HTML_A:
            HTML_ApplyStyle(o);
            Fmt_AnchorEnd(f);
            break;
        case HTML_B:
        case HTML_STRONG:
            Fmt_SetStyleFlag(f, 0, SF_BOLD);
            break;
        case HTML_CAPTION:
            HTML_ApplyStyle(o);
            Table_CaptionEnd(f);
            break;
        case HTML_CENTER:
            HTML_ApplyStyle(o);
            Fmt_CenterEnd(f);
            break;
        case HTML_CITE:
        case HTML_DFN:
        case HTML_EM:
        case HTML_I:
            Fmt_SetStyleFlag(f, 0, SF_ITALIC);
            break;
        case HTML_CODE:
        case HTML_SAMP:
        case HTML_TT:
        case HTML_VAR:
            Fmt_SetStyleFlag(f, 0, SF_FIXED);
            break;
        case HTML_DIR:
        case HTML_MENU:
        case HTML_OL:
        case HTML_UL:
            Fmt_ListEnd(f);
            break;
        case HTML_DL:
            Fmt_DefListEnd(f);
            break;
        case HTML_FONT:
            Fmt_FontEnd(f);
            break;
        case HTML_FORM:
            Form_End(f);
            break;
        case HTML_HL:
            HTML_ApplyStyle(o);
            Fmt_HighlightEnd(f);
            break;
        case HTML_KBD:
            Fmt_SetStyleFlag(f, 0, SF_BOLD);
            Fmt_SetStyleFlag(f, 0, SF_FIXED);
            break;
        case HTML_MAP:
            if (o->map) {
                Map_EndParse(o->map);
                o->map = nullptr;
            }
            break;
        case HTML_P:
            Fmt_EndParagraphAlign(f);
            break;
        case HTML_S:
        case HTML_STRIKE:
            Fmt_SetStyleFlag(f, 0, SF_STRIKE);
            break;
        case HTML_SELECT:
            Form_EndSelect(f);
            break;
        case HTML_TABLE:
            // A style left pending by the last cell takes effect while the table is still open,
            // and not in the text that follows it. The ends of captions and rows do the same.
            HTML_ApplyStyle(o);
            Table_End(f);
            break;
        case HTML_TEXTAREA:
            Form_EndTextArea(f);
            break;
        case HTML_TITLE:
            SetTitle(o);
            break;
        case HTML_TR:
            HTML_ApplyStyle(o);
            Table_RowEnd(f);
            break;
        case HTML_U:
            Fmt_SetStyleFlag(f, 0, SF_UNDERLINE);
            break;
        default:  // headings, ADDRESS, BLOCKQUOTE, the literal elements, ...
            // The pop above has already run, so the top entry is the enclosing element. After an
            // H1 in plain text the top is the base entry, and STYLE_NORMAL becomes pending for the
            // text that follows.
            HTML_SetPendingStyle(o, o->top->style);
            break;
    }
}

void Free(StructuredStream* stream) {
    HTMLObject* o = Self(stream);
    // A style still pending must reach the formatter before the document is ended. The downstream
    // stream is freed only after that, and the object last, since its fields are read up to then.
    HTML_ApplyStyle(o);
    Fmt_EndDocument(o->formatter);
    if (o->map) Map_EndParse(o->map);
    if (o->downstream && o->downstream_class.free) o->downstream_class.free(o->downstream);
    Release(o);
}

void Abort(StructuredStream* stream, int16_t reason) {
    HTMLObject* o = Self(stream);
    HTML_ApplyStyle(o);
    // Unlike Free, this discards the work: the formatter is freed instead of ending the document,
    // and an open map goes to Map_Free instead of Map_EndParse. Downstream is told the reason.
    Fmt_Free(o->formatter);
    if (o->map) Map_Free(o->map);
    if (o->downstream && o->downstream_class.abort)
        o->downstream_class.abort(o->downstream, reason);
    Release(o);
}

// The entries are matched by position, so their order must be that of StructuredStreamClass.
// Swapping two functions of the same signature would compile and misroute the calls.
const StructuredStreamClass kHTMLClass = {
    "text/html",  Free,       Abort,     PutCharacter, PutString, Write,
    StartElement, EndElement, PutEntity, PutSource,    BlockDone,
};

}  // namespace

void HTML_SetPendingStyle(HTMLObject* o, int16_t style) {
    // pending_style keeps its value after it has been applied, so this test also covers the style
    // already in force: asking for it again starts no new paragraph style.
    if (style == o->pending_style) return;
    o->pending_style = style;
    o->style_pending = 1;
}

void HTML_ApplyStyle(HTMLObject* o) {
    // Clearing the flag makes repeated calls harmless, so any element may call this before its own
    // operation without knowing whether a style is waiting.
    if (!o->style_pending) return;
    Fmt_SetStyle(o->formatter, o->pending_style);
    o->style_pending = 0;
}

char* HTML_MakeAbsolute(const char* url, const char* base) {
    // The caller owns the result and frees it with Mem_Free. A null URL gives a copy of the base,
    // and the result is null when memory for the copy runs out, so callers must be ready for that.
    if (!url) return Str_Dup(base ? base : "");
    char* copy = Str_Dup(url);
    if (!copy) return nullptr;
    char* trimmed = Str_Trim(copy);
    char* result = URL_Parse(trimmed ? trimmed : "", base, URL_PART_ALL);
    // The untrimmed pointer is the one to free, and only after URL_Parse has read the trimmed
    // text.
    Mem_Free(copy);
    return result;
}

HTMLObject* HTML_New(WindowContext* window, Request* request, Stream* downstream) {
    HTMLObject* o = static_cast<HTMLObject*>(Mem_Alloc(sizeof(HTMLObject)));
    if (!o) return nullptr;
    o->isa = &kHTMLClass;
    // This is the request's own string, not a copy, and Release does not free it. It must stay
    // valid as long as the object, because MAP and USEMAP read it during parsing. The base URL is
    // copied, since BASE may change it.
    o->document_url = request && request->dest ? request->dest->working_url : nullptr;
    CopyBase(o, o->document_url);
    o->downstream = downstream;
    // The downstream methods are copied into the object, and Free and Abort call them from this
    // copy after testing them for null.
    if (downstream && downstream->isa) o->downstream_class = *downstream->isa;
    o->title.step = 128;
    o->dtd = &HTML_Dtd;
    o->stack[0].style = STYLE_NORMAL;
    // No element has number -1, so RouteOf treats text outside every element as ordinary text. Its
    // style is what the end of an outermost heading or PRE goes back to.
    o->stack[0].element = -1;
    o->top = o->stack;
    o->source = ByteBuf_New();
    if (!o->source) {
        Release(o);
        return nullptr;
    }
    // The formatter and this object share the one source buffer, which PutSource keeps filling.
    // Until the formatter exists the buffer belongs to this function, so the failure path frees it
    // here.
    o->formatter = Fmt_Create(window, request, downstream, o->source);
    if (!o->formatter) {
        ByteBuf_Free(o->source);
        Release(o);
        return nullptr;
    }
    // Element 0 of every page is the line break this appends.
    Fmt_SetStyle(o->formatter, STYLE_NORMAL);
    return o;
}

Stream* HTML_Present(WindowContext* window, Request* request, void*, Atom, Atom, Stream* sink) {
    // The object becomes the target of a tokenizer, and the tokenizer is what the caller gets to
    // write to. The page's object itself is not returned, so it is reached only through its class
    // methods.
    HTMLObject* o = HTML_New(window, request, sink);
    if (!o) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    Stream* parser = SGML_New(window, &HTML_Dtd, reinterpret_cast<StructuredStream*>(o), request);
    if (!parser) {
        // The tokenizer reported; the page it would have fed ends where it is.
        Fmt_Free(o->formatter);
        Release(o);
    }
    return parser;
}

void HTML_EmitAnchor(StructuredStream* stream, const char* name, const char* href) {
    // Builds the same pair of arrays the tokenizer would pass, so a page made by program code
    // takes the ordinary path. Both must be long enough for every HTML_A index that StartElement
    // reads. Only the start is sent; ending the anchor is left to the caller.
    int16_t present[10] = {};
    const char* values[10] = {};
    if (name) {
        present[HTML_A_NAME] = 1;
        values[HTML_A_NAME] = name;
    }
    if (href) {
        present[HTML_A_HREF] = 1;
        values[HTML_A_HREF] = href;
    }
    stream->isa->start_element(stream, HTML_A, present, values);
}

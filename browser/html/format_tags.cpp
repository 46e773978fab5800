// The formatter's element operations: what the HTML structured stream does for each tag.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/ghist.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/html/dtd.h"
#include "browser/html/element.h"
#include "browser/html/format.h"
#include "browser/html/forms.h"
#include "browser/html/map.h"
#include "browser/html/scroll.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "browser/resource.h"
#include "browser/services.h"

// An attribute counts as given when it has a non-empty value.
static bool Fmt_Given(const char* value) { return value && *value; }

// An absent attribute (null) matches no word, so the chains of tests that use this end in their
// default branch for it.
static bool Fmt_Is(const char* value, const char* word) {
    return value && Str_CaseCmp(value, word) == 0;
}

// The value comes in as 64 bits, so a sum or a negated number beyond 32 bits is compared whole
// before it is narrowed.
static int32_t Fmt_Clamp(int64_t n, int32_t low, int32_t high) {
    return n < low ? low : n > high ? high : (int32_t)n;
}

int32_t Fmt_ParseNumber(const char* text) {
    if (!text) return 0;
    const char* p = text;
    while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
    bool negative = false;
    // One sign at most is consumed: "-12" gives -12, while "--12" stops at the second sign and
    // gives 0.
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // Digits are no longer added once n has passed INT32_MAX, so n stays below about 21.5 billion
    // and neither the multiplication nor the negation can overflow. For "99999999999" n stops at
    // 9999999999 and the clamp makes it 2147483647.
    int64_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
        if (n <= INT32_MAX) n = n * 10 + (*p - '0');
    return Fmt_Clamp(negative ? -n : n, INT32_MIN, INT32_MAX);
}

// The terminating zero gives -1 like any other non-digit, which is what ends the digit loop in
// Fmt_ParseColor.
static int Fmt_HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Pages name these colours instead of writing their values; any other word falls to the
// hexadecimal reading below.
static bool Fmt_NamedColor(const char* text, uint32_t* rgb) {
    static const struct {
        const char* name;
        uint32_t rgb;
    } kNames[] = {
        {"black", 0x000000},  {"silver", 0xC0C0C0}, {"gray", 0x808080},   {"white", 0xFFFFFF},
        {"maroon", 0x800000}, {"red", 0xFF0000},    {"purple", 0x800080}, {"fuchsia", 0xFF00FF},
        {"green", 0x008000},  {"lime", 0x00FF00},   {"olive", 0x808000},  {"yellow", 0xFFFF00},
        {"navy", 0x000080},   {"blue", 0x0000FF},   {"teal", 0x008080},   {"aqua", 0x00FFFF},
    };
    if (!text) return false;
    const char* begin = text;
    while (*begin && (unsigned char)*begin <= ' ') ++begin;
    // The length leaves out trailing blanks, so " Red " is compared as three characters. It must
    // equal the name's length, or a longer word that merely starts with a name would match.
    size_t length = strlen(begin);
    while (length > 0 && (unsigned char)begin[length - 1] <= ' ') --length;
    for (const auto& entry : kNames) {
        if (strlen(entry.name) == length && Str_CaseCmpN(begin, entry.name, (int32_t)length) == 0) {
            *rgb = entry.rgb;
            return true;
        }
    }
    return false;
}

uint32_t Fmt_ParseColor(const char* text) {
    uint32_t named;
    if (Fmt_NamedColor(text, &named))
        return Color_PaletteRGB((named >> 16) & 0xFF, (named >> 8) & 0xFF, named & 0xFF);
    // Everything before the first hexadecimal digit is skipped, so "#FF8000" is read from its
    // first F and gives 255, 128, 0. An unlisted word is read the same way: "orange" starts at its
    // a, stops at the n, and gives 0, 0, 10.
    const char* p = text;
    while (p && *p && Fmt_HexValue(*p) < 0) ++p;
    if (!p || !*p) return Color_PaletteRGB(0, 0, 0);
    // Read as "%lx" reads: an optional 0x prefix, then hexadecimal digits.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && Fmt_HexValue(p[2]) >= 0) p += 2;
    // Growth stops past 32 bits, so long digit strings cannot wrap. A value that large becomes
    // 0xFFFFFFFF, which is white; with eight digits that fit, the top byte is ignored.
    uint64_t n = 0;
    for (; Fmt_HexValue(*p) >= 0; ++p)
        if (n <= 0xFFFFFFFFu) n = n * 16 + (uint64_t)Fmt_HexValue(*p);
    uint32_t value = n > 0xFFFFFFFFu ? 0xFFFFFFFFu : (uint32_t)n;
    return Color_PaletteRGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

// The index must come from a successful Fmt_NewElement. Don't keep the pointer across another
// Fmt_NewElement: the element array may grow and move.
static Element* Fmt_Element(FormatterState* s, int32_t index) {
    return &s->document->elements[index];
}

// Makes an element of a kind that starts a line.
static void Fmt_LineElement(FormatterState* s, int kind) {
    if (Fmt_NewElement(s, kind) >= 0) s->line_start = 1;
}

// The new element also closes the open text run, so the text that follows goes into an element of
// its own after the break.
void Fmt_LineBreak(FormatterState* s) {
    if (!s) return;
    Fmt_LineElement(s, ELE_BREAK);
}

void Fmt_Break(FormatterState* s, const char* clear) {
    if (!s) return;
    // The line break is made for every value of clear; an absent or unknown value adds nothing
    // more.
    Fmt_LineBreak(s);
    if (Fmt_Is(clear, "left"))
        Fmt_NewElement(s, ELE_CLEAR_LEFT);
    else if (Fmt_Is(clear, "right"))
        Fmt_NewElement(s, ELE_CLEAR_RIGHT);
    else if (Fmt_Is(clear, "all"))
        Fmt_NewElement(s, ELE_CLEAR_BOTH);
}

void Fmt_AddVSpace(FormatterState* s, int32_t lines) {
    // Styles without spacing pass 0 here and so leave no element behind.
    if (!s || lines <= 0) return;
    int32_t i = Fmt_NewElement(s, ELE_VSPACE);
    // The count is stored in 8 bits: 300 lines become 255 instead of wrapping to 44.
    if (i >= 0) Fmt_Element(s, i)->line_count = (uint8_t)Fmt_Clamp(lines, 0, 255);
}

void Fmt_Paragraph(FormatterState* s, const char* align) {
    if (!s) return;
    // The first paragraph after a list marker gets no blank line. The mark is used up here, so the
    // item's second paragraph is spaced as usual.
    if (s->space_suppressed)
        s->space_suppressed = 0;
    else
        Fmt_AddVSpace(s, 1);
    s->line_start = 1;
    // An alignment left open by the previous paragraph is closed before a new one opens, so
    // paragraph alignments never nest even when the end tag is left out.
    Fmt_EndParagraphAlign(s);
    if (Fmt_Is(align, "center")) {
        Fmt_NewElement(s, ELE_CENTER_BEGIN);
        s->paragraph_align = ALIGN_CENTER;
    } else if (Fmt_Is(align, "right")) {
        Fmt_NewElement(s, ELE_RIGHT_BEGIN);
        s->paragraph_align = ALIGN_RIGHT;
    }
}

// Closes only what Fmt_Paragraph opened, as remembered in paragraph_align; a second call finds 0
// and adds nothing.
void Fmt_EndParagraphAlign(FormatterState* s) {
    if (!s) return;
    if (s->paragraph_align == ALIGN_RIGHT)
        Fmt_LineElement(s, ELE_RIGHT_END);
    else if (s->paragraph_align == ALIGN_CENTER)
        Fmt_LineElement(s, ELE_CENTER_END);
    s->paragraph_align = 0;
}

void Fmt_SetStyle(FormatterState* s, int index) {
    if (!s || !s->document) return;
    if (index < 0 || index >= STYLE_COUNT) index = STYLE_NORMAL;
    // Both styles are looked up before style_index changes, because the old one's spacing and
    // indents have to be closed first.
    const ElementStyle* old_style = Fmt_Style(s->document, s->style_index);
    const ElementStyle* new_style = Fmt_Style(s->document, index);
    if (s->space_suppressed) {
        s->space_suppressed = 0;
    } else {
        // For example, going from a style with indent 1 and one line after it to one with indent 2
        // and one line before it makes: break, space of 1, one indent end, two indent begins,
        // space of 1.
        Fmt_LineBreak(s);
        Fmt_AddVSpace(s, old_style->space_after);
        for (int32_t i = 0; i < old_style->indent; ++i)
            if (Fmt_NewElement(s, ELE_INDENT_END) < 0) break;
        for (int32_t i = 0; i < new_style->indent; ++i)
            if (Fmt_NewElement(s, ELE_INDENT_BEGIN) < 0) break;
        Fmt_AddVSpace(s, new_style->space_before);
    }
    s->style_index = (uint8_t)index;
    // The new style's flags replace the whole set, including flags turned on by Fmt_SetStyleFlag.
    s->style_flags = new_style->font_flags;
    s->text_run_open = 0;
}

void Fmt_SetStyleFlag(FormatterState* s, int on, uint8_t flag) {
    if (!s) return;
    if (on)
        s->style_flags |= flag;
    else
        s->style_flags &= (uint8_t)~flag;
    // An element copies the flags when it is made, so the open run has to end for the change to
    // apply to the next characters and not to those already stored.
    s->text_run_open = 0;
}

void Fmt_HighlightBegin(FormatterState* s) {
    if (!s) return;
    // This is a switch and not a count: after nested begins, the first end turns highlighting off.
    s->highlight = 1;
    s->text_run_open = 0;
}

void Fmt_HighlightEnd(FormatterState* s) {
    if (!s) return;
    s->highlight = 0;
    s->text_run_open = 0;
}

// These four leave paragraph_align alone, so a CENTER element is not closed by the next paragraph.
void Fmt_CenterBegin(FormatterState* s) {
    if (s) Fmt_LineElement(s, ELE_CENTER_BEGIN);
}
void Fmt_CenterEnd(FormatterState* s) {
    if (s) Fmt_LineElement(s, ELE_CENTER_END);
}
void Fmt_RightBegin(FormatterState* s) {
    if (s) Fmt_LineElement(s, ELE_RIGHT_BEGIN);
}
void Fmt_RightEnd(FormatterState* s) {
    if (s) Fmt_LineElement(s, ELE_RIGHT_END);
}

void Fmt_Anchor(FormatterState* s, const char* href, const char* name) {
    if (!s || !s->document) return;
    if (href) {
        // The offset is taken before the append, which places the text at the pool's end. The
        // elements of the link all refer to this one stored copy by offset and length.
        s->link_offset = Pool_Length(&s->document->pool);
        s->link_length = Fmt_PoolAppendField(s->document, href);
        s->in_link = 1;
        s->text_run_open = 0;
    }
    if (name) {
        // The name waits in the state until Fmt_NewElement makes a text or image element and
        // stores it there. Another name arriving before that replaces it.
        Str_CopyN(s->anchor_name, name, FMT_NAME_MAX);
        s->anchor_name[FMT_NAME_MAX] = 0;
        s->text_run_open = 0;
    }
}

void Fmt_AnchorEnd(FormatterState* s) {
    // The end of an anchor that had only a name finds no link open and changes nothing.
    if (!s || !s->in_link) return;
    s->in_link = 0;
    s->link_offset = 0;
    s->link_length = 0;
    s->text_run_open = 0;
}

void Fmt_AddRule(FormatterState* s, const char* size, const char* align, const char* width,
                 int noshade) {
    if (!s) return;
    int32_t i = Fmt_NewElement(s, ELE_HR);
    if (i < 0) return;
    s->line_start = 1;
    Element* e = Fmt_Element(s, i);
    e->rule_size = 2;
    if (Fmt_Given(size)) {
        const char* p = size;
        while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
        // The sign is stepped over, so "-3" and "3" both give a size of 3.
        if (*p == '-') ++p;
        e->rule_size = (int16_t)Fmt_Clamp(Fmt_ParseNumber(p), INT16_MIN, INT16_MAX);
    }
    if (Fmt_Given(width)) {
        e->rule_width = (int16_t)Fmt_Clamp(Fmt_ParseNumber(width), INT16_MIN, INT16_MAX);
        // Number parsing stops at the percent sign, so "50%" stores 50 and the flag carries the
        // unit. Without a width neither flag is set.
        e->flags |= strchr(width, '%') ? ELF_HR_PERCENT : ELF_HR_PIXELS;
    }
    e->align = Fmt_Is(align, "left")    ? ALIGN_LEFT
               : Fmt_Is(align, "right") ? ALIGN_RIGHT
                                        : ALIGN_CENTER;
    if (noshade) e->flags |= ELF_HR_NOSHADE;
}

// The absent value stands in for a missing or empty attribute only; a text without digits counts
// as 0.
static int16_t Fmt_Short(const char* value, int16_t absent) {
    return Fmt_Given(value) ? (int16_t)Fmt_Clamp(Fmt_ParseNumber(value), INT16_MIN, INT16_MAX)
                            : absent;
}

void Fmt_AddImage(FormatterState* s, const char* src, const char* width, const char* height,
                  const char* align, int ismap, const char* usemap, const char* alt,
                  const char* border, const char* hspace, const char* vspace, const char* dock) {
    if (!s || !s->document) return;
    // An image without a source becomes a visible text run, and no image element is made.
    if (!Fmt_Given(src)) {
        Fmt_AddString(s, "<IMAGE>");
        return;
    }
    Document* d = s->document;
    int32_t i = Fmt_NewElement(s, ELE_IMAGE);
    if (i < 0) return;
    Element* e = Fmt_Element(s, i);
    e->border = Fmt_Given(border) ? (uint8_t)Fmt_Clamp(Fmt_ParseNumber(border), 0, 255) : 2;
    e->hspace = Fmt_Short(hspace, 2);
    e->vspace = Fmt_Short(vspace, 2);
    if (Fmt_Given(alt)) {
        e->text_offset = Pool_Length(&d->pool);
        e->text_length = (uint16_t)Fmt_PoolAppendField(d, alt);
    } else {
        // Images without an alternative text share the placeholder that Fmt_Create stored once in
        // the pool.
        e->text_offset = s->placeholder_offset;
        e->text_length = (uint16_t)s->placeholder_length;
    }
    if (ismap) e->flags |= ELF_ISMAP;
    e->align = Fmt_Is(align, "top")      ? ALIGN_TOP
               : Fmt_Is(align, "middle") ? ALIGN_MIDDLE
               : Fmt_Is(align, "left")   ? ALIGN_LEFT
               : Fmt_Is(align, "right")  ? ALIGN_RIGHT
                                         : ALIGN_BOTTOM;
    // Only align is tested here, before dock is read, so a docked image joins the float list only
    // if its align is left or right.
    if (e->align == ALIGN_LEFT || e->align == ALIGN_RIGHT) {
        FloatNode* node = static_cast<FloatNode*>(Mem_Alloc(sizeof(FloatNode)));
        if (node) {
            node->element = i;
            // Nodes go in at the head, so the list runs from the newest image back to the oldest.
            node->next = d->floats;
            d->floats = node;
        } else {
            Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        }
    }
    if (Fmt_Is(dock, "left"))
        e->align = ALIGN_DOCK_LEFT;
    else if (Fmt_Is(dock, "top"))
        e->align = ALIGN_DOCK_TOP;
    else if (Fmt_Is(dock, "right"))
        e->align = ALIGN_DOCK_RIGHT;
    else if (Fmt_Is(dock, "bottom"))
        e->align = ALIGN_DOCK_BOTTOM;
    if (Fmt_Given(usemap)) {
        // Without a map (no memory) the image is a plain image, not one with a map to consult.
        if (ImageMap* map = Map_Get(usemap)) {
            e->flags |= ELF_USEMAP;
            e->map = map;
            // The count records that this element uses the map, and it goes up only when a map was
            // obtained.
            ++map->users;
        }
    }
    int32_t w = 0, h = 0;
    // A size counts only when both attributes are given and positive: a width of 100 without a
    // height requests the image with 0, 0.
    if (Fmt_Given(width) && Fmt_Given(height)) {
        w = Fmt_ParseNumber(width);
        h = Fmt_ParseNumber(height);
        if (w <= 0 || h <= 0) w = h = 0;
    }
    e->image = Image_Get(src, w, h, d, i);
}

// ---- Lists

static FmtListEntry* Fmt_InnermostList(FormatterState* s) {
    // The pointer is into the state's own fixed array, so unlike an element pointer it stays valid
    // while elements are added.
    return s->list_depth > 0 && s->list_depth <= FMT_LIST_MAX ? &s->list_stack[s->list_depth - 1]
                                                              : nullptr;
}

static void Fmt_CloseDefinitionIndent(FormatterState* s) {
    if (!s->definition_indent) return;
    Fmt_NewElement(s, ELE_INDENT_END);
    s->definition_indent = 0;
}

void Fmt_ListBegin(FormatterState* s, int element) {
    if (!s) return;
    // Lists nested past the stack are not recorded: neither their start nor their end makes an
    // element, and their items belong to the innermost recorded list.
    if (s->list_depth >= FMT_LIST_MAX) {
        if (s->lists_unrecorded < INT16_MAX) ++s->lists_unrecorded;
        return;
    }
    // An open definition indent ends before the nested list starts, which keeps indent pairs from
    // crossing list pairs.
    Fmt_CloseDefinitionIndent(s);
    Fmt_LineBreak(s);
    Fmt_NewElement(s, ELE_LIST_BEGIN);
    s->list_stack[s->list_depth].element = (int16_t)element;
    s->list_stack[s->list_depth].items = 0;
    ++s->list_depth;
}

void Fmt_ListEnd(FormatterState* s) {
    if (!s) return;
    // Unrecorded lists are the innermost ones, so the ends that arrive first belong to them. With
    // 34 lists open, two are unrecorded and the first two ends only count down.
    if (s->lists_unrecorded > 0) {
        --s->lists_unrecorded;
        return;
    }
    FmtListEntry* list = Fmt_InnermostList(s);
    if (!list) return;
    // An item is closed by the next item or, for the last one, here.
    if (list->items > 0) {
        Fmt_NewElement(s, ELE_ITEM_END);
        // An empty last item would otherwise leave the mark set and swallow the spacing after the
        // list.
        s->space_suppressed = 0;
    }
    Fmt_LineBreak(s);
    Fmt_NewElement(s, ELE_LIST_END);
    --s->list_depth;
}

void Fmt_ListItem(FormatterState* s) {
    if (!s) return;
    // An item outside any list makes nothing.
    FmtListEntry* list = Fmt_InnermostList(s);
    if (!list) return;
    Fmt_LineBreak(s);
    // Two items of an OL give: break, "1", item begin, text, break, item end, "2", item begin. The
    // marker's text thus stands before its item's begin element.
    if (list->items > 0) Fmt_NewElement(s, ELE_ITEM_END);
    if (list->items < INT16_MAX) ++list->items;
    switch (list->element) {
        case HTML_DL:
            s->space_suppressed = 1;
            break;
        case HTML_OL: {
            char number[16];
            snprintf(number, sizeof number, "%ld", (long)list->items);
            Fmt_AddString(s, number);
            // Set after the marker is added, because adding a non-blank character in collapsed
            // text clears it.
            s->space_suppressed = 1;
            break;
        }
        case HTML_UL:
            Fmt_AddChar(s, (char)0x95);
            s->space_suppressed = 1;
            break;
        default:
            break;
    }
    Fmt_NewElement(s, ELE_ITEM_BEGIN);
    // The marker's characters ended the start of the line; setting it again drops blanks between
    // the tag and the item's text.
    s->line_start = 1;
}

void Fmt_DefListBegin(FormatterState* s) {
    if (!s) return;
    Fmt_ListBegin(s, HTML_DL);
    s->definition_indent = 0;
}

void Fmt_DefListEnd(FormatterState* s) {
    if (!s) return;
    // The indent has to end inside the list, before its list end element.
    Fmt_CloseDefinitionIndent(s);
    Fmt_ListEnd(s);
}

void Fmt_DefTerm(FormatterState* s) {
    if (!s) return;
    Fmt_LineBreak(s);
    // A term goes back to the list's own margin, ending the indent of the definition before it.
    Fmt_CloseDefinitionIndent(s);
}

void Fmt_DefItem(FormatterState* s) {
    if (!s) return;
    Fmt_LineBreak(s);
    // Consecutive definitions share one indent. The flag is set only if the element was made, so
    // no end is added without its begin.
    if (!s->definition_indent && Fmt_NewElement(s, ELE_INDENT_BEGIN) >= 0) s->definition_indent = 1;
}

// ---- Fonts and colours

void Fmt_BaseFont(FormatterState* s, const char* size) {
    if (!s) return;
    // Without a size the base size stays as it is.
    if (Fmt_Given(size)) s->base_font_size = (int16_t)Fmt_Clamp(Fmt_ParseNumber(size), 1, 7);
    // Entries already on the font stack keep the size worked out when they were pushed; the new
    // base affects signed sizes given from now on.
    s->text_run_open = 0;
}

void Fmt_FontBegin(FormatterState* s, const char* color, const char* /*face*/, const char* size) {
    if (!s || s->font_depth < 0 || s->font_depth >= FMT_FONT_MAX) return;
    FmtFontEntry entry = {};
    // Whatever the tag leaves out is copied from the entry below, so Fmt_NewElement needs to look
    // only at the top of the stack.
    const FmtFontEntry* below = s->font_depth > 0 ? &s->font_stack[s->font_depth - 1] : nullptr;
    if (Fmt_Given(color)) {
        entry.flags |= FMT_FONT_COLOR;
        entry.color = Fmt_ParseColor(color);
    } else if (below && (below->flags & FMT_FONT_COLOR)) {
        entry.flags |= FMT_FONT_COLOR;
        entry.color = below->color;
    }
    if (Fmt_Given(size)) {
        int64_t n = Fmt_ParseNumber(size);
        // A sign makes the size relative to the base size, not to the enclosing FONT. With base 3,
        // "+2" gives 5, "-1" gives 2, and "+9" gives 12, which is clamped to 7.
        if (strchr(size, '-') || strchr(size, '+')) n += s->base_font_size;
        entry.flags |= FMT_FONT_SIZE;
        entry.size = (uint8_t)Fmt_Clamp(n, 1, 7);
    } else if (below && (below->flags & FMT_FONT_SIZE)) {
        entry.flags |= FMT_FONT_SIZE;
        entry.size = below->size;
    }
    // An entry is pushed even when the tag has no attributes, so that its end tag has something to
    // pop.
    s->font_stack[s->font_depth++] = entry;
    s->text_run_open = 0;
}

void Fmt_FontEnd(FormatterState* s) {
    if (!s || s->font_depth <= 0) return;
    // The entry below already holds its full inherited look, so lowering the depth is enough to
    // restore it.
    --s->font_depth;
    s->text_run_open = 0;
}

void Fmt_Body(FormatterState* s, const char* alink, const char* background, const char* bgcolor,
              const char* link, const char* text, const char* vlink) {
    if (!s || !s->document) return;
    Document* d = s->document;
    if (Fmt_Given(background)) {
        // A second BODY's image replaces the first, which is let go as the Document's end would.
        if (d->background) Image_RemoveUser(d->background, nullptr, 0);
        d->background = Image_Get(background, 0, 0, nullptr, 0);
        if (d->background) ++d->background->users;
    }
    // The flag records that the page gave the colour, since a stored 0 alone could also mean
    // black.
    struct {
        const char* value;
        uint32_t* field;
        uint32_t flag;
    } colors[] = {
        {bgcolor, &d->background_color, DOCF_BGCOLOR},
        {alink, &d->alink_color, DOCF_ALINK},
        {link, &d->link_color, DOCF_LINK},
        {vlink, &d->vlink_color, DOCF_VLINK},
        {text, &d->text_color, DOCF_TEXT},
    };
    for (auto& c : colors) {
        // Colours this BODY leaves out keep the values of an earlier one.
        if (!Fmt_Given(c.value)) continue;
        *c.field = Fmt_ParseColor(c.value);
        d->flags |= c.flag;
    }
}

// ---- Title and ISINDEX

void Fmt_SetTitle(FormatterState* s, const char* title) {
    if (!s || !s->document || !title) return;
    Document* d = s->document;
    // The copy is made before the old title is freed, so the old title survives when memory fails.
    char* copy = Str_Dup(title);
    if (!copy) return;
    Mem_Free(d->title);
    d->title = copy;
    Win_SetCaption(s->window);
    // The visit is recorded once per document, with the first title. Later titles change the
    // caption but not the history.
    if (s->record_history && !s->title_recorded) {
        s->title_recorded = 1;
        GHist_AddVisit(d->url, d->title, (uint32_t)time(nullptr));
    }
}

void Fmt_IsIndex(FormatterState* s, const char* action, const char* prompt) {
    if (!s) return;
    Fmt_AddRule(s, nullptr, nullptr, nullptr, 0);
    // Only null brings the standard prompt; an empty prompt is taken as given and adds no text.
    Fmt_AddString(s, prompt ? prompt : App_LoadString(IDS_ISINDEX_PROMPT));
    // The form is opened and closed around a single text field named "isindex", so it holds
    // nothing else from the page.
    Form_Begin(s, action, "GET");
    Form_AddInput(s, 0, 0, nullptr, nullptr, "isindex", nullptr, "text", nullptr, nullptr, nullptr,
                  nullptr);
    Form_End(s);
    Fmt_AddRule(s, nullptr, nullptr, nullptr, 0);
}

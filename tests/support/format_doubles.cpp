/*
 * Replaces the formatter with functions that write their name and arguments to calllog and format
 * nothing. Fmt_Create hands out a state, and Fmt_EndDocument or Fmt_Free ends it, freeing the
 * source buffer along with it. The calls in between ignore the state, so calls for two states mix
 * in one log.
 */
#include "support/format_doubles.h"

#include <map>
#include <string>

#include "browser/core/buffer.h"
#include "browser/core/mem.h"
#include "browser/html/format.h"
#include "support/call_log.h"

namespace fmtdoubles {
bool fail_create;
ByteBuffer* source;
void Reset() {
    fail_create = false;
    source = nullptr;
}
}  // namespace fmtdoubles

using calllog::Add;
using calllog::Number;

// The source each live state was created with, null if there was none.
static std::map<FormatterState*, ByteBuffer*> s_sources;

// Shared by both ways of ending a state. Only one of them may be called for a given state, since
// its memory is gone afterwards.
static void Release(FormatterState* state) {
    auto it = s_sources.find(state);
    if (it != s_sources.end()) {
        if (it->second) ByteBuf_Free(it->second);
        s_sources.erase(it);
    }
    Mem_Free(state);
}

FormatterState* Fmt_Create(WindowContext* window, Request*, Stream*, ByteBuffer* source) {
    // Logs only whether there is a source, because an address would differ from run to run.
    Add("Fmt_Create", {source ? "source" : "-"});
    // The call is already logged, but the source has not been taken over, so a failed create
    // leaves the buffer unfreed here.
    if (fmtdoubles::fail_create) return nullptr;
    FormatterState* s = static_cast<FormatterState*>(Mem_Alloc(sizeof(FormatterState)));
    if (!s) return nullptr;
    s->window = window;
    s_sources[s] = source;
    // The same buffer that Release frees, so a test must read it before the state is ended.
    fmtdoubles::source = source;
    return s;
}
void Fmt_EndDocument(FormatterState* s) {
    Add("Fmt_EndDocument");
    Release(s);
}
void Fmt_Free(FormatterState* s) {
    Add("Fmt_Free");
    Release(s);
}
void Fmt_AddChar(FormatterState*, char c) {
    std::string one(1, c);
    // Joined relies on this exact name and single argument to merge runs: 'H' and then 'i' are two
    // log entries but join as "Hi".
    Add("Fmt_AddChar", {one.c_str()});
}
void Fmt_AddString(FormatterState*, const char* text) { Add("Fmt_AddString", {text}); }
void Fmt_ScrollToFragment(FormatterState*) { Add("Fmt_ScrollToFragment"); }
void Fmt_Break(FormatterState*, const char* clear) { Add("Fmt_Break", {clear}); }
void Fmt_Paragraph(FormatterState*, const char* align) { Add("Fmt_Paragraph", {align}); }
void Fmt_EndParagraphAlign(FormatterState*) { Add("Fmt_EndParagraphAlign"); }
void Fmt_SetStyle(FormatterState*, int index) {
    // The temporary string from Number lives until the whole statement ends, so the pointer stays
    // valid while Add copies the text.
    Add("Fmt_SetStyle", {Number(index).c_str()});
}
void Fmt_SetStyleFlag(FormatterState*, int on, uint8_t flag) {
    // The switch picks the name and only the flag is an argument: on 1 with flag 4 logs
    // Fmt_StyleOn(4), on 0 logs Fmt_StyleOff(4). Number takes a long, so the byte shows as digits
    // and not as a character.
    Add(on ? "Fmt_StyleOn" : "Fmt_StyleOff", {Number(flag).c_str()});
}
void Fmt_HighlightBegin(FormatterState*) { Add("Fmt_HighlightBegin"); }
void Fmt_HighlightEnd(FormatterState*) { Add("Fmt_HighlightEnd"); }
void Fmt_CenterBegin(FormatterState*) { Add("Fmt_CenterBegin"); }
void Fmt_CenterEnd(FormatterState*) { Add("Fmt_CenterEnd"); }
void Fmt_Anchor(FormatterState*, const char* href, const char* name) {
    // A null and an empty attribute stay distinct: href "a.htm" with a null name logs
    // Fmt_Anchor(a.htm,-), with an empty name Fmt_Anchor(a.htm,).
    Add("Fmt_Anchor", {href, name});
}
void Fmt_AnchorEnd(FormatterState*) { Add("Fmt_AnchorEnd"); }
void Fmt_AddRule(FormatterState*, const char* size, const char* align, const char* width,
                 int noshade) {
    Add("Fmt_AddRule", {size, align, width, Number(noshade).c_str()});
}
void Fmt_AddImage(FormatterState*, const char* src, const char* width, const char* height,
                  const char* align, int ismap, const char* usemap, const char* alt,
                  const char* border, const char* hspace, const char* vspace, const char* dock) {
    // The order is that of the parameters, with ismap as a number in fifth place.
    Add("Fmt_AddImage", {src, width, height, align, Number(ismap).c_str(), usemap, alt, border,
                         hspace, vspace, dock});
}
void Fmt_ListBegin(FormatterState*, int element) {
    Add("Fmt_ListBegin", {Number(element).c_str()});
}
void Fmt_ListEnd(FormatterState*) { Add("Fmt_ListEnd"); }
void Fmt_ListItem(FormatterState*) { Add("Fmt_ListItem"); }
void Fmt_DefListBegin(FormatterState*) { Add("Fmt_DefListBegin"); }
void Fmt_DefListEnd(FormatterState*) { Add("Fmt_DefListEnd"); }
void Fmt_DefTerm(FormatterState*) { Add("Fmt_DefTerm"); }
void Fmt_DefItem(FormatterState*) { Add("Fmt_DefItem"); }
void Fmt_BaseFont(FormatterState*, const char* size) { Add("Fmt_BaseFont", {size}); }
void Fmt_FontBegin(FormatterState*, const char* color, const char* face, const char* size) {
    Add("Fmt_FontBegin", {color, face, size});
}
void Fmt_FontEnd(FormatterState*) { Add("Fmt_FontEnd"); }
void Fmt_SetTitle(FormatterState*, const char* title) { Add("Fmt_SetTitle", {title}); }
void Fmt_Body(FormatterState*, const char* alink, const char* background, const char* bgcolor,
              const char* link, const char* text, const char* vlink) {
    // Six texts without labels, so an expected log line must keep to the parameter order.
    Add("Fmt_Body", {alink, background, bgcolor, link, text, vlink});
}
void Fmt_IsIndex(FormatterState*, const char* action, const char* prompt) {
    Add("Fmt_IsIndex", {action, prompt});
}

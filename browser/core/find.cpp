// A character scan over the stretches of adjacent text elements of a Document.
#include "browser/core/find.h"

#include <windows.h>

#include <cstring>

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/scroll.h"
#include "browser/resource.h"

// Searches a document's text character by character and turns a hit into the document's selection.
// A position is an element and an offset; Find_Advance moves it along the element chain, and
// Find_Match tries one start after another with it, so a match may run across neighbouring text
// elements but not across anything between them. Find_Next starts from the current selection, then
// stores and scrolls to the new one. Find_NextHighlight uses the same selection fields to step
// through highlighted stretches.
static int32_t Find_RunLength(const Document* d, int32_t e) {
    const Element& el = d->elements[e];
    return el.kind == ELE_TEXT ? el.text_length : 0;
}

// The first text element from `e` on along the chain, or -1. Bounded, so a broken chain ends.
static int32_t Find_TextFrom(const Document* d, int32_t e) {
    for (int32_t steps = d ? d->element_count : 0; Doc_ElementAt(d, e) && steps-- >= 0;
         e = d->elements[e].next)
        if (d->elements[e].kind == ELE_TEXT) return e;
    return -1;
}

// Returns 1 only when the new position directly follows the old one. On 0 the position has still
// moved, to the next text element further on or to -1 at the end, and Find_Match uses it in both
// cases.
int Find_Advance(const Document* d, TextPosition* p) {
    if (!Doc_ElementAt(d, p->element)) {
        p->element = -1;
        return 0;
    }
    // An element that is not text has a run length of 0, so the position leaves it at once.
    if (++p->offset < Find_RunLength(d, p->element)) return 1;
    int32_t next = d->elements[p->element].next;
    p->offset = 0;
    p->element = Doc_ElementAt(d, next) ? Find_TextFrom(d, next) : -1;
    return p->element >= 0 && p->element == next ? 1 : 0;
}

// Gives 0 for a position without a character, which Find_Match treats as a mismatch.
static char Find_CharAt(const Document* d, TextPosition p) {
    const Element& el = d->elements[p.element];
    if (p.offset < 0 || p.offset >= el.text_length) return 0;
    const char* c = Pool_Pointer(&d->pool, el.text_offset + p.offset);
    return c ? *c : 0;
}

// Only ASCII letters are folded; other bytes must match exactly even when case is ignored.
static char Find_Fold(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// A negative start element means the beginning of the document. `c` holds the start being tried
// and `probe` runs ahead of it. After a mismatch only `c` moves, by one character, so overlapping
// starts are not missed: "aab" in "aaab" fails at 0 and matches at 1.
int Find_Match(const Document* d, const char* text, int match_case, TextPosition start,
               TextPosition* out) {
    out->element = -1;
    out->offset = 0;
    size_t n = text ? strlen(text) : 0;
    if (!d || !n) return 0;
    TextPosition c = start;
    if (c.element < 0) c = {Find_TextFrom(d, 0), 0};
    while (Doc_ElementAt(d, c.element)) {
        TextPosition probe = c;
        size_t i = 0;
        for (;;) {
            char have = Find_CharAt(d, probe), want = text[i];
            if (!match_case) {
                have = Find_Fold(have);
                want = Find_Fold(want);
            }
            if (have != want || !have) {
                Find_Advance(d, &c);
                break;
            }
            if (i + 1 == n) {
                *out = c;
                return 1;
            }
            // Later starts in this stretch would have even fewer characters left, so they can be
            // skipped. At the end of the document `probe` holds -1, which ends the outer loop.
            if (!Find_Advance(d, &probe)) {
                c = probe;  // the stretch ended: try again from the next one
                break;
            }
            ++i;
        }
    }
    return 0;
}

int Find_Next(WindowContext* w) {
    Document* d = w ? w->current : nullptr;
    if (!w || !w->find_text[0]) {
        MessageBeep(MB_ICONEXCLAMATION);
        return 0;
    }
    TextPosition start = {d ? d->sel_start_element : -1, d ? d->sel_start_offset : 0};
    TextPosition found;
    // A separate flag is needed because Find_Match would take -1 as a wish to search from the top.
    bool searchable = true;
    if (start.element >= 0) {
        // Steps past the start of the selection, not its end, so overlapping hits are found too:
        // "aa" in "aaa" is selected at 0 and then at 1.
        Find_Advance(d, &start);
        // Past the last character there is nothing more to find: the search does not wrap.
        if (start.element < 0) searchable = false;
    }
    if (!d || !searchable || !Find_Match(d, w->find_text, w->find_match_case, start, &found)) {
        Err_Report(w, IDS_NOT_FOUND, w->find_text, nullptr);
        return 0;
    }
    d->sel_start_element = d->sel_end_element = found.element;
    d->sel_start_offset = d->sel_end_offset = found.offset;
    d->sel_end_offset += (int32_t)strlen(w->find_text);
    // Carries an end beyond its element into the following ones. With lengths 5 and 7, a match of
    // 4 characters at offset 3 ends at 7, which becomes offset 2 of the second element.
    while (Doc_ElementAt(d, d->sel_end_element) &&
           d->sel_end_offset >= Find_RunLength(d, d->sel_end_element)) {
        int32_t next = d->elements[d->sel_end_element].next;
        if (!Doc_ElementAt(d, next)) {
            // The match ends the document: the end stays behind its last character.
            d->sel_end_offset = Find_RunLength(d, d->sel_end_element);
            break;
        }
        d->sel_end_offset -= Find_RunLength(d, d->sel_end_element);
        d->sel_end_element = next;
        d->selection_set = 1;
    }
    Scroll_ToElement(w, d->sel_start_element);
    return 1;
}

// Continues behind the element where the selection ends, so repeated calls visit one stretch after
// another. When none is left it returns 0 and the selection stays.
int Find_NextHighlight(WindowContext* w, int from_start) {
    Document* d = w ? w->current : nullptr;
    if (!d || !d->elements || d->element_count <= 0) return 0;
    int32_t e = 0;
    if (!from_start && d->sel_end_element >= 0 && Doc_ElementAt(d, d->sel_end_element))
        e = d->elements[d->sel_end_element].next;
    // One step budget serves both loops, so a chain that runs in a circle still ends.
    int32_t steps = d->element_count;
    for (; Doc_ElementAt(d, e) && steps-- >= 0; e = d->elements[e].next) {
        const Element& el = d->elements[e];
        if (el.kind != ELE_TEXT || !(el.flags & ELF_HIGHLIGHT)) continue;
        int32_t last = e;
        // Adjoining highlighted text elements are selected as one hit.
        while (true) {
            int32_t next = d->elements[last].next;
            if (!Doc_ElementAt(d, next) || d->elements[next].kind != ELE_TEXT ||
                !(d->elements[next].flags & ELF_HIGHLIGHT) || steps-- < 0)
                break;
            last = next;
        }
        d->sel_start_element = e;
        d->sel_start_offset = 0;
        d->sel_end_element = last;
        d->sel_end_offset = d->elements[last].text_length;
        Scroll_ToElement(w, e);
        return 1;
    }
    return 0;
}

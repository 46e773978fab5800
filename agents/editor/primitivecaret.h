// The primitive calls at the caret: inserting a template, completing a typed call (F2 and
// type-ahead) and naming the primitive under the caret (F1). Each works on the caret's line as
// a text and the caret's offset in it, and never reads outside that line, wherever the offset
// points.
#pragma once
#include <string>
#include <string_view>

#include "agents/editor/catalogue.h"

// A text to put in place of the selection, and where the caret goes afterwards, counted from
// the selection's start.
struct QuillInsertion {
    int id = 0;  // the primitive completed (0: nothing to do)
    std::string text;
    int caret = 0;
};

// The template itself; the caret after its first comma, else after the template.
QuillInsertion QuillInsertTemplate(std::string_view templ);

// Completes the call whose mnemonic follows ":(" before the caret: the rest of the primitive's
// template, taking over what was typed (a blank or comma just typed, channel digits, a suffix).
// caret is the caret's offset in line (the selection's end minus the line's start).
QuillInsertion QuillProvideSyntax(const QuillCatalogue& catalogue, std::string_view line,
                                  int caret);

// The primitive at the caret, or inside the selection: 0 for none. selStart and selEnd are
// offsets in the caret's line (selEnd the caret's; selStart below 0 when the selection starts
// on an earlier line); equal offsets mean no selection.
int QuillPrimitiveUnderCaret(const QuillCatalogue& catalogue, std::string_view line, int selStart,
                             int selEnd);

// Template insertion, call completion and the primitive under the caret, on one line's text.
#include "agents/editor/primitivecaret.h"

#include <algorithm>

namespace {

// Characters that end a mnemonic (besides a blank and a comma).
bool EndsWord(char c) {
    switch (c) {
        case ')':
        case '(':
        case '<':
        case '>':
        case '\t':
        case '\n':
        case '*':
        case '\a':
        case '\r':
        case ':':
            return true;
        default:
            return false;
    }
}

// Mnemonics are ASCII; a byte outside it is left alone.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void DropLastIf(std::string& word, bool (*test)(char)) {
    if (!word.empty() && test(word.back())) word.pop_back();
}

bool IsSuffix(char c) { return c == 'd' || c == 'i'; }

}  // namespace

QuillInsertion QuillInsertTemplate(std::string_view templ) {
    QuillInsertion out;
    out.text.assign(templ);
    size_t comma = templ.find(',');
    out.caret = comma == std::string_view::npos ? (int)templ.size() : (int)comma + 1;
    return out;
}

QuillInsertion QuillProvideSyntax(const QuillCatalogue& catalogue, std::string_view line,
                                  int caret) {
    QuillInsertion none;
    // The character just typed must lie in the line.
    if (caret < 1 || caret > (int)line.size()) return none;
    char typed = line[caret - 1];

    // Back from the character before it to the start of the word.
    int j = caret - 2;
    while (j >= 0 && line[j] != ' ' && line[j] != ',' && !EndsWord(line[j])) --j;
    if (j < 1 || line[j] != '(' || line[j - 1] != ':') return none;

    // The word runs to a blank, a comma or the line's end, whatever the caret's place.
    std::string word;
    for (size_t k = j + 1; k < line.size() && line[k] != ' ' && line[k] != ','; ++k) {
        if (word.size() == 31) break;
        word += line[k];
    }
    if (word.size() >= 30) return none;
    DropLastIf(word, IsSuffix);
    DropLastIf(word, IsDigit);
    DropLastIf(word, IsDigit);

    int id = catalogue.Lookup(word);
    const QuillPrimitive* primitive = id ? QuillFindPrimitive(id) : nullptr;
    if (!primitive) return none;

    // What the user typed of the call (":(" and the word, and a comma) is already there.
    std::string_view templ = primitive->templ;
    int keep = (int)templ.size() - (int)word.size() - (typed == ',' ? 3 : 2);
    keep = std::clamp(keep, 0, (int)templ.size());
    QuillInsertion out;
    out.id = id;
    out.text.assign(templ.substr(templ.size() - keep));
    out.caret = typed == ',' ? 0 : 1;
    return out;
}

int QuillPrimitiveUnderCaret(const QuillCatalogue& catalogue, std::string_view line, int selStart,
                             int selEnd) {
    const int len = (int)line.size();
    std::string word;
    if (selStart == selEnd) {
        // The line's end reads as a character that ends nothing, like the terminator after it.
        auto at = [&](int k) { return k >= 0 && k < len ? line[k] : '\0'; };
        int j = std::clamp(selEnd, 0, len);
        for (; j >= 0; --j) {
            char c = at(j);
            if (EndsWord(c)) break;
            if (c == ' ' && at(j - 1) != ',' && at(j + 1) != ',') break;
        }
        for (int k = j + 1; k < len && word.size() < 31; ++k) {
            char c = line[k];
            if (c == ' ' || c == ',' || EndsWord(c)) break;
            word += LowerAscii(c);
        }
    } else {
        int from = std::clamp(std::min(selStart, selEnd), 0, len);
        int to = std::clamp(std::max(selStart, selEnd), 0, len);
        for (int k = from; k < to; ++k)
            if (line[k] != ' ') word += LowerAscii(line[k]);
    }

    if (!word.empty() && word[0] == ':') word.erase(0, 1);
    if (!word.empty() && word[0] == '(') word.erase(0, 1);
    if (word.empty()) return 0;

    int id = 0;
    if (word.size() < 30) {
        if (word.back() == ',') word.pop_back();
        DropLastIf(word, IsDigit);
        DropLastIf(word, IsDigit);
        id = catalogue.Lookup(word);
    }
    if (id == 0 && word.size() > 1 && IsSuffix(word.back())) {
        word.pop_back();
        id = catalogue.Lookup(word);
    }
    return id;
}

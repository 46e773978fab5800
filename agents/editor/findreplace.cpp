// History upkeep of the find and replace combo boxes, and Replace All.
#include "agents/editor/findreplace.h"

namespace {

// Keeps most-recently-used lists for search boxes and finds or replaces text, on plain strings.
// Both halves rest on one comparison at a position, which folds A to Z alone when case is ignored,
// so other bytes must match exactly. A box is opened from a history, updated when its edit text
// changes, then saved back.
char Fold(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Needs at <= text.size(), or the unsigned subtraction wraps. An empty find matches, which is why
// an empty text selects the first entry.
bool SameAt(std::string_view text, size_t at, std::string_view find, bool matchCase) {
    if (text.size() - at < find.size()) return false;
    for (size_t i = 0; i < find.size(); ++i) {
        char a = text[at + i], b = find[i];
        if (matchCase ? a != b : Fold(a) != Fold(b)) return false;
    }
    return true;
}

// The combo box's own prefix search: the first entry beginning with text, case ignored.
int FindPrefix(const std::vector<std::string>& entries, const std::string& text) {
    for (size_t i = 0; i < entries.size(); ++i)
        if (SameAt(entries[i], 0, text, false)) return (int)i;
    return -1;
}

}  // namespace

QuillHistoryBox QuillOpenHistory(const std::vector<std::string>& history, const std::string& text) {
    QuillHistoryBox box;
    box.entries = history;
    int at = FindPrefix(box.entries, text);
    if (at >= 0) box.edit = box.entries[at];
    return box;
}

void QuillHistoryUpkeep(QuillHistoryBox& box) {
    if (box.edit.empty()) return;
    int at = FindPrefix(box.entries, box.edit);
    // With entries {"dog", "Catalog"} and edit "cat", the list becomes {"cat", "dog"}.
    if (at >= 0) box.entries.erase(box.entries.begin() + at);
    box.entries.insert(box.entries.begin(), box.edit);
}

void QuillSaveHistory(const QuillHistoryBox& box, std::vector<std::string>& history,
                      std::string& text) {
    if (box.entries.empty()) return;
    history = box.entries;
    text = box.edit;
}

std::vector<int> QuillFindAll(std::string_view text, std::string_view find, bool matchCase) {
    std::vector<int> at;
    // An empty find would advance by zero and loop forever.
    if (find.empty()) return at;
    for (size_t i = 0; i + find.size() <= text.size();) {
        if (SameAt(text, i, find, matchCase)) {
            at.push_back((int)i);
            // Matches never overlap: "aa" in "aaa" is found at 0 only.
            i += find.size();
        } else {
            ++i;
        }
    }
    return at;
}

int QuillReplaceAll(std::string& text, std::string_view find, std::string_view replace,
                    bool matchCase) {
    std::vector<int> at = QuillFindAll(text, find, matchCase);
    if (at.empty()) return 0;
    std::string out;
    size_t from = 0;
    for (int i : at) {
        // Copies the gap since the last match: "banana" with "an" by "o" gives "booa".
        out.append(text, from, i - from);
        out.append(replace);
        from = i + find.size();
    }
    out.append(text, from, std::string::npos);
    text.swap(out);
    return (int)at.size();
}

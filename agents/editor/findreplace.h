// The find and replace dialogs' histories as lists, and Replace All over a text. No window
// calls: the dialogs move their combo boxes' entries through these.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A history combo box: its list and its edit field.
struct QuillHistoryBox {
    std::vector<std::string> entries;  // most recent first
    std::string edit;
};

// Opening: the list is the history; the edit shows the first entry that begins with the
// dialog's text (case ignored; the first entry for an empty text), else stays empty.
QuillHistoryBox QuillOpenHistory(const std::vector<std::string>& history, const std::string& text);

// The combo box loses the focus: a non-empty edit text goes to the top of the list, in place
// of the first entry that begins with it (case ignored).
void QuillHistoryUpkeep(QuillHistoryBox& box);

// Saving (on focus loss and before any way out, Cancel too): a box with entries becomes the
// history and its edit text the dialog's text; an empty box leaves both as they were.
void QuillSaveHistory(const QuillHistoryBox& box, std::vector<std::string>& history,
                      std::string& text);

// The places of find in text, left to right, each search going on after the previous match.
std::vector<int> QuillFindAll(std::string_view text, std::string_view find, bool matchCase);

// Replaces every occurrence of find; a replacement is never searched again, so the operation
// always ends (a by aa doubles each a once). The number of replacements.
int QuillReplaceAll(std::string& text, std::string_view find, std::string_view replace,
                    bool matchCase);

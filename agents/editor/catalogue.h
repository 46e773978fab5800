// The TRAC primitive catalogue: every primitive's mnemonic, ids, family, syntax line, name and
// template, the families of the primitive toolbars, and the help contexts built on them. The
// tables are made at build time from primitives.txt (make_catalogue.py), which also makes the
// string table that quill.rc includes, so the two never differ.
#pragma once
#include <map>
#include <string>
#include <string_view>

struct QuillPrimitive {
    const char* mnemonic;  // lower case, as the catalogue is keyed
    int id;                // its description string; also its command when it has a button
    int family;            // the family command (6001-6012)
    const char* syntax;    // the call with its argument placeholders (before the line break)
    const char* name;      // the tooltip (after the line break)
    int templateId;        // the string holding the template
    const char* templ;     // the call with empty arguments, as it is inserted
    bool command;          // it has a toolbar button and so a command
};

struct QuillFamily {
    int command;         // 6001-6012
    int bitmap;          // the primitives toolbar's bitmap for this family
    const char* name;    // "Primary" ... "Agent API"
    const int* buttons;  // primitive ids in toolbar order (three separators follow them)
    int buttonCount;
};

// In catalogue order (the order of primitives.txt).
extern const QuillPrimitive kQuillPrimitives[];
extern const int kQuillPrimitiveCount;
extern const QuillFamily kQuillFamilies[];
extern const int kQuillFamilyCount;
// The ids of the primitives that are commands, ascending.
extern const int kQuillPrimitiveCommands[];
extern const int kQuillPrimitiveCommandCount;

// The row of a primitive or a family by its id; NULL when there is none.
const QuillPrimitive* QuillFindPrimitive(int id);
const QuillFamily* QuillFindFamily(int command);

// The view's map from mnemonic to primitive id. Keys are lower case and looked up as given.
class QuillCatalogue {
  public:
    QuillCatalogue();
    int Lookup(std::string_view mnemonic) const;  // the id, or 0
    int Count() const { return (int)map_.size(); }

  private:
    std::map<std::string, int, std::less<>> map_;
};

// Help contexts: a command's dialog and a primitive each have the topic 0x10000 + their id.
const unsigned long kQuillHelpBase = 0x10000;
inline unsigned long QuillHelpContext(int id) { return kQuillHelpBase + (unsigned long)id; }

// What F1 opens: the open dialog's topic while one is open (its context is not 0), else the
// topic of the primitive under the caret, else the help index.
struct QuillHelpTopic {
    bool index;             // open the help index (HELP_INDEX / HELP_FINDER)
    unsigned long context;  // else this topic (HELP_CONTEXT)
};
QuillHelpTopic QuillOnHelp(unsigned long dialogContext, int primitiveUnderCaret);
// The context-help hit test: the primitive's topic, or 0 without one.
unsigned long QuillHelpHitTest(int primitiveUnderCaret);

// Look-ups in the primitive catalogue and the help topics built on it.
#include "agents/editor/catalogue.h"

// Searches the built-in tables by id, maps mnemonics to primitive ids, and turns an id into a help
// context. Lookup and the help functions both use 0 for no primitive, so the result of a failed
// Lookup can be passed on as it is.
const QuillPrimitive* QuillFindPrimitive(int id) {
    for (int i = 0; i < kQuillPrimitiveCount; ++i)
        if (kQuillPrimitives[i].id == id) return &kQuillPrimitives[i];
    return nullptr;
}

const QuillFamily* QuillFindFamily(int command) {
    for (int i = 0; i < kQuillFamilyCount; ++i)
        if (kQuillFamilies[i].command == command) return &kQuillFamilies[i];
    return nullptr;
}

QuillCatalogue::QuillCatalogue() {
    for (int i = 0; i < kQuillPrimitiveCount; ++i)
        map_.emplace(kQuillPrimitives[i].mnemonic, kQuillPrimitives[i].id);
}

int QuillCatalogue::Lookup(std::string_view mnemonic) const {
    // The map's std::less<> comparator lets find take the string_view without building a
    // std::string.
    auto it = map_.find(mnemonic);
    return it == map_.end() ? 0 : it->second;
}

QuillHelpTopic QuillOnHelp(unsigned long dialogContext, int primitiveUnderCaret) {
    if (dialogContext != 0) return {false, dialogContext};
    if (primitiveUnderCaret != 0) return {false, QuillHelpContext(primitiveUnderCaret)};
    return {true, 0};
}

unsigned long QuillHelpHitTest(int primitiveUnderCaret) {
    return primitiveUnderCaret ? QuillHelpContext(primitiveUnderCaret) : 0;
}

// The primitive catalogue: its table and string table, the toolbar families, template
// insertion and the help topics.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "agents/editor/catalogue.h"
#include "agents/editor/primitivecaret.h"

namespace {

// Reads from the running executable's own string table. A missing id gives an empty string, and a
// text longer than 511 characters is cut to fit the buffer. Building from the returned length
// keeps the text exactly as loaded, trailing blanks included.
std::string LoadText(int id) {
    char buf[512];
    int n = LoadStringA(GetModuleHandleA(nullptr), id, buf, sizeof buf);
    return std::string(buf, n > 0 ? n : 0);
}

TEST(Catalogue, StringTableHoldsEveryDescriptionAndTemplate) {
    ASSERT_EQ(kQuillPrimitiveCount, 132);
    for (int i = 0; i < kQuillPrimitiveCount; ++i) {
        const QuillPrimitive& p = kQuillPrimitives[i];
        EXPECT_EQ(LoadText(p.id), std::string(p.syntax) + "\n" + p.name) << p.mnemonic;
        EXPECT_EQ(LoadText(p.templateId), p.templ) << p.mnemonic;
    }
    // Trailing blanks are part of the texts.
    EXPECT_EQ(LoadText(5004), ":(i<j>, <N>)\nInput ");
    EXPECT_EQ(LoadText(7032), ":(fsn) ");
    EXPECT_EQ(LoadText(5164), ":(ns<j>,<text>,<z-ret>)\nSend <text> Over Connection ");
    EXPECT_EQ(LoadText(6001), "Select Primary Toolbar\nPrimary");
    EXPECT_EQ(LoadText(6008), "Select Extended I/O Toolbar\nExtended I/O");
}

TEST(Catalogue, IdsFamiliesAndTemplateIdsFitTogether) {
    // Sets drop duplicates, so a size equal to the number of entries at the end proves that no id,
    // template id or mnemonic occurs twice.
    std::set<int> ids, templateIds;
    std::set<std::string> mnemonics;
    for (int i = 0; i < kQuillPrimitiveCount; ++i) {
        const QuillPrimitive& p = kQuillPrimitives[i];
        ids.insert(p.id);
        templateIds.insert(p.templateId);
        mnemonics.insert(p.mnemonic);
        // Extended I/O keeps its templates 2002 on, Agent API 1999 on, the rest 2000 on.
        int offset = p.family == 6008 ? 2002 : p.family == 6012 ? 1999 : 2000;
        // For example 5001 + 2000 = 7001 for "d", 5111 + 2002 = 7113 for "ic" and 5201 + 1999 =
        // 7200 for "call".
        EXPECT_EQ(p.templateId, p.id + offset) << p.mnemonic;
        ASSERT_NE(QuillFindFamily(p.family), nullptr) << p.mnemonic;
        // Comparing addresses shows that the lookup returns the table's own entry, not a copy or
        // another entry with the same id.
        EXPECT_EQ(QuillFindPrimitive(p.id), &p);
    }
    EXPECT_EQ(ids.size(), 132u);
    EXPECT_EQ(templateIds.size(), 132u);
    EXPECT_EQ(mnemonics.size(), 132u);

    struct Row {
        const char* mnemonic;
        int id, family, templateId;
        const char* templ;
        bool command;
    } rows[] = {
        {"d", 5001, 6001, 7001, ":(d, , )", true},
        {"mh", 5051, 6004, 7051, ":(mh, , , , ,)", true},
        {"ic", 5111, 6008, 7113, ":(ic, )", true},
        {"ix", 5128, 6008, 7130, ":(ix, )", false},
        {"ixr", 5129, 6008, 7131, ":(ixr)", false},
        {"is", 5130, 6008, 7132, ":(is)", true},
        {"bog", 5145, 6009, 7145, ":(bog, )", false},
        {"bgo", 5146, 6009, 7146, ":(bgo, )", false},
        {"na", 5162, 6010, 7162, ":(na,) ", true},
        {"call", 5201, 6012, 7200, ":(Call, , , , , )", true},
        {"agent.get_last_tatp_error", 5209, 6012, 7208, ":(agent.get_last_TATP_error)", true},
    };
    QuillCatalogue catalogue;
    for (const Row& r : rows) {
        int id = catalogue.Lookup(r.mnemonic);
        // A wrong id must stop the test here, because the entry found for it is dereferenced
        // without a null check. The ids in the rows were already found in the loop above.
        ASSERT_EQ(id, r.id) << r.mnemonic;
        const QuillPrimitive* p = QuillFindPrimitive(id);
        EXPECT_EQ(p->family, r.family) << r.mnemonic;
        EXPECT_EQ(p->templateId, r.templateId) << r.mnemonic;
        EXPECT_STREQ(p->templ, r.templ) << r.mnemonic;
        // The four rows with false, "ix", "ixr", "bog" and "bgo", are the whole difference between
        // the 132 primitives and the 128 commands.
        EXPECT_EQ(p->command, r.command) << r.mnemonic;
    }
    // The ids have gaps: 5127 lies inside the range, just before "ix" at 5128, yet has no entry.
    // An id therefore cannot be turned into a table index by subtraction.
    EXPECT_EQ(QuillFindPrimitive(5127), nullptr);
}

TEST(Catalogue, CommandsAreExactlyTheToolbarButtons) {
    ASSERT_EQ(kQuillFamilyCount, 12);
    std::set<int> buttons;
    // One bitmap per family in table order. The numbers skip 106, so they cannot be computed from
    // the index as the command ids are.
    const int bitmaps[] = {105, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117};
    for (int f = 0; f < kQuillFamilyCount; ++f) {
        const QuillFamily& family = kQuillFamilies[f];
        EXPECT_EQ(family.command, 6001 + f);
        EXPECT_EQ(family.bitmap, bitmaps[f]);
        for (int b = 0; b < family.buttonCount; ++b) {
            const QuillPrimitive* p = QuillFindPrimitive(family.buttons[b]);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->family, family.command);
            // The insert reports false for an id already present, so a primitive may sit on one
            // toolbar only, and only once.
            EXPECT_TRUE(buttons.insert(p->id).second);
        }
    }
    ASSERT_EQ(kQuillPrimitiveCommandCount, 128);
    // The count is asserted first because this range reads exactly 128 elements. Comparing as sets
    // leaves the order of the command table open.
    EXPECT_EQ(std::set<int>(kQuillPrimitiveCommands, kQuillPrimitiveCommands + 128), buttons);
    for (int i = 0; i < kQuillPrimitiveCount; ++i)
        EXPECT_EQ(kQuillPrimitives[i].command, buttons.count(kQuillPrimitives[i].id) == 1);

    // Toolbar order is not id order where the families say so.
    const QuillFamily* memory = QuillFindFamily(6004);
    // Button positions count from zero, so the sixth button is 5048 and the seventh 5047, the
    // reverse of their ids.
    EXPECT_EQ(memory->buttons[5], 5048);
    EXPECT_EQ(memory->buttons[6], 5047);
    const QuillFamily* text = QuillFindFamily(6005);
    EXPECT_EQ(text->buttons[9], 5074);
    EXPECT_EQ(text->buttons[13], 5070);
    EXPECT_STREQ(QuillFindFamily(6012)->name, "Agent API");
}

TEST(Catalogue, LookupIsByTheLowerCaseMnemonic) {
    QuillCatalogue catalogue;
    EXPECT_EQ(catalogue.Count(), 132);
    EXPECT_EQ(catalogue.Lookup("fo"), 5022);
    EXPECT_EQ(catalogue.Lookup("agent.sendfile"), 5210);
    // Zero means not found and is no primitive's id. Case is not folded, so a caller has to lower
    // the name first, even where the template itself has capitals, as in ":(Call, , , , , )". A
    // mere prefix such as "f" does not match either.
    EXPECT_EQ(catalogue.Lookup("FO"), 0);
    EXPECT_EQ(catalogue.Lookup(""), 0);
    EXPECT_EQ(catalogue.Lookup("f"), 0);
}

TEST(Catalogue, InsertTemplatePutsTheCaretAfterTheFirstComma) {
    QuillInsertion del = QuillInsertTemplate(":(d, , )");
    EXPECT_EQ(del.text, ":(d, , )");
    // The caret is the number of characters before it, counted from the start of the inserted
    // text.
    EXPECT_EQ(del.caret, 4);  // after ":(d,"
    QuillInsertion bye = QuillInsertTemplate(":(g)");
    EXPECT_EQ(bye.text, ":(g)");
    EXPECT_EQ(bye.caret, 4);  // after the whole call
    // With no comma the caret goes to the very end, past the trailing blank: six characters and
    // the blank make 7.
    EXPECT_EQ(QuillInsertTemplate(":(fsn) ").caret, 7);
}

TEST(Catalogue, HelpTopicsOfDialogsAndPrimitives) {
    // An open dialog's topic wins over the primitive under the caret.
    QuillHelpTopic dialog = QuillOnHelp(QuillHelpContext(32792), 5209);
    EXPECT_FALSE(dialog.index);
    EXPECT_EQ(dialog.context, 0x10000ul + 32792);
    QuillHelpTopic primitive = QuillOnHelp(0, 5209);
    EXPECT_FALSE(primitive.index);
    EXPECT_EQ(primitive.context, 0x10000ul + 5209);
    // With neither a dialog nor a primitive to explain, help opens at its index.
    EXPECT_TRUE(QuillOnHelp(0, 0).index);
    EXPECT_EQ(QuillHelpHitTest(5001), 0x10000ul + 5001);
    // Zero stays zero instead of becoming 0x10000, so the result still tells that nothing was hit.
    EXPECT_EQ(QuillHelpHitTest(0), 0ul);
}

}  // namespace

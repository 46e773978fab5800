// Tests of the HTML definitions' tag, attribute and entity look-ups.
#include "browser/html/dtd.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>

namespace {

// Checks the HTML tag, attribute and entity tables by walking them by position and asking the
// look-ups for the same position back, so a misplaced name, a shifted constant or a wrong case
// fold shows up as a mismatch. Tag and attribute names are held to the case-blind signed order
// that FoldCompare restates on its own, entity names to plain strcmp order. The tables are read
// through one constant pointer and no test changes them, so the tests can run in any order.
// Refused input is covered as well: unknown names, null pointers and hand-made records with a
// missing list or a negative count.
const HTMLDtd* const D = &HTML_Dtd;

// The browser's case-blind order: A-Z fold to a-z, bytes compare as signed values.
int FoldCompare(const char* a, const char* b) {
    // The cast makes the order independent of whether plain char is signed in the build. 'A'
    // becomes 97, while the byte 0xC1 becomes -63 and so sorts before the ASCII characters.
    auto fold = [](char c) {
        return static_cast<signed char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    };
    for (;; ++a, ++b) {
        signed char ca = fold(*a), cb = fold(*b);
        // Comparing before testing for the end makes a prefix sort first: "IM" against "IMG"
        // reaches 0 against 'g' (103) and gives -1.
        if (ca != cb) return ca < cb ? -1 : 1;
        // Both bytes are equal here, so a zero in one is a zero in both; without this return the
        // loop would read past the terminators.
        if (!ca) return 0;
    }
}

// Folds only A-Z, whatever the locale, to match the look-ups. The result is a temporary at the
// call sites, so its c_str() holds only until the end of that full expression.
std::string Lower(const char* s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    return r;
}

// Turns the record pointer back into its table index by subtraction, which works only because a
// found record lies inside D->tags. A failed look-up gives -1, which matches no table position.
int32_t Number(const char* tag) {
    const TagRecord* t = Dtd_FindTag(D, tag);
    return t ? static_cast<int32_t>(t - D->tags) : -1;
}

TEST(Dtd, LayoutCountsAndKeyNumbers) {
    // Records keep the field order and widths of the tables that other modules walk.
    EXPECT_EQ(sizeof(TagRecord), 12u);
    // Two pointers come before the count, so offset 8 holds only where a pointer takes 4 bytes;
    // with 8-byte pointers the count would start at 16.
    EXPECT_EQ(offsetof(TagRecord, attribute_count), 8u);
    EXPECT_EQ(offsetof(TagRecord, content_type), 10u);
    EXPECT_EQ(sizeof(HTMLDtd), 20u);
    EXPECT_EQ(offsetof(HTMLDtd, entity_count), 16u);

    // The last entries checked below follow from these counts: 75 tags end at number 74 (XMP), 71
    // entities at 70 (yuml).
    EXPECT_EQ(D->tag_count, 75);
    EXPECT_EQ(D->entity_count, 71);
    EXPECT_EQ(HTML_ELEMENTS, 75);
    EXPECT_EQ(HTML_ENTITIES, 71);

    // Samples from the start, middle and end of the table. An entry inserted or dropped shifts the
    // numbers after it, so XMP at the end notices a change of length anywhere before it.
    struct {
        int32_t constant, number;
        const char* name;
    } tags[] = {
        {HTML_A, 0, "A"}, {HTML_IMG, 38, "IMG"}, {HTML_TABLE, 61, "TABLE"}, {HTML_XMP, 74, "XMP"}};
    for (auto& t : tags) {
        EXPECT_EQ(t.constant, t.number) << t.name;
        EXPECT_EQ(Number(t.name), t.number) << t.name;
        EXPECT_STREQ(D->tags[t.number].name, t.name);
    }
    struct {
        int32_t constant, number;
        const char* name;
    } entities[] = {
        {HTML_ENT_amp, 34, "amp"}, {HTML_ENT_lt, 50, "lt"}, {HTML_ENT_yuml, 70, "yuml"}};
    for (auto& e : entities) {
        EXPECT_EQ(e.constant, e.number) << e.name;
        EXPECT_EQ(Dtd_FindEntity(D, e.name), e.number) << e.name;
        EXPECT_STREQ(D->entity_names[e.number], e.name);
    }
}

// A fault in the order of any table hides names from the binary search, so every name is looked
// up where it stands, in upper and lower case.
TEST(Dtd, EveryTableIsSortedAndEveryNameIsFound) {
    const char* previous_tag = "";  // the empty name sorts before every other
    for (int32_t i = 0; i < D->tag_count; ++i) {
        const TagRecord& t = D->tags[i];
        // Strictly less, so a duplicate name fails as well; with two equal names a binary search
        // could stop at either one.
        EXPECT_LT(FoldCompare(previous_tag, t.name), 0) << t.name;
        previous_tag = t.name;
        // Comparing addresses shows that the look-up returned this very record, not merely one
        // with an equal name.
        EXPECT_EQ(Dtd_FindTag(D, t.name), &t) << t.name;
        EXPECT_EQ(Dtd_FindTag(D, Lower(t.name).c_str()), &t) << t.name;

        // The order starts afresh for each tag, because an attribute list is searched within its
        // own tag only.
        const char* previous = "";
        for (int32_t j = 0; j < t.attribute_count; ++j) {
            const char* a = t.attribute_names[j];
            EXPECT_LT(FoldCompare(previous, a), 0) << t.name << " " << a;
            previous = a;
            EXPECT_EQ(Dtd_FindAttribute(&t, a), j) << t.name << " " << a;
            EXPECT_EQ(Dtd_FindAttribute(&t, Lower(a).c_str()), j) << t.name << " " << a;
        }
    }
    const char* previous_entity = "";
    for (int32_t k = 0; k < D->entity_count; ++k) {
        const char* e = D->entity_names[k];
        // Entity names are case-sensitive, so strcmp is the right order: 'A' (0x41) comes before
        // 'a' (0x61), and "Aacute" and "aacute" are two separate entries.
        EXPECT_LT(strcmp(previous_entity, e), 0) << e;
        previous_entity = e;
        EXPECT_EQ(Dtd_FindEntity(D, e), k) << e;
    }
}

// The tokenizer collects only letters and digits into names, so any other character would make a
// table entry unreachable; its 20 attribute slots bound the lists.
TEST(Dtd, NamesAreReachableAndListsFitTheParserSlots) {
    // Null and empty names fail too. Digits have to pass for names such as H1.
    auto upper_name = [](const char* s) {
        if (!s || !*s) return false;
        for (; *s; ++s)
            if (!((*s >= 'A' && *s <= 'Z') || (*s >= '0' && *s <= '9'))) return false;
        return true;
    };
    int longest = 0;
    for (int32_t i = 0; i < D->tag_count; ++i) {
        const TagRecord& t = D->tags[i];
        EXPECT_TRUE(upper_name(t.name)) << i;
        // The list pointer is null exactly when the count is 0, so a loop bounded by the count
        // does not touch a null list.
        EXPECT_EQ(t.attribute_names == nullptr, t.attribute_count == 0) << t.name;
        for (int32_t j = 0; j < t.attribute_count; ++j)
            EXPECT_TRUE(upper_name(t.attribute_names[j])) << t.name << " " << j;
        if (t.attribute_count > longest) longest = t.attribute_count;
    }
    // The longest list, INPUT's, uses 12 of the 20 slots. A longer one is possible up to 20, but
    // this number then has to follow.
    EXPECT_EQ(longest, 12);
    EXPECT_EQ(D->tags[HTML_INPUT].attribute_count, 12);
    for (int32_t k = 0; k < D->entity_count; ++k) {
        const char* e = D->entity_names[k];
        // Asserted rather than expected, because the loop on the next line dereferences the
        // pointer.
        ASSERT_TRUE(e && *e) << k;
        for (; *e; ++e) EXPECT_TRUE((*e >= 'A' && *e <= 'Z') || (*e >= 'a' && *e <= 'z')) << k;
    }
}

TEST(Dtd, ContentTypes) {
    // A tag named in none of these three sets is expected to be DTD_MIXED, so a new tag of another
    // type has to be added to its set here.
    const std::set<std::string> empty = {"AREA",   "BASEFONT", "BR",    "DD",      "DT", "HR",
                                         "IMAGE",  "IMG",      "INPUT", "ISINDEX", "LI", "LINK",
                                         "NEXTID", "OPTION",   "TD",    "TH"};
    const std::set<std::string> literal = {"LISTING", "PLAINTEXT", "XMP"};
    const std::set<std::string> unnested = {"B",      "EM",     "I",  "P",  "S",
                                            "STRIKE", "STRONG", "TR", "TT", "U"};
    for (int32_t i = 0; i < D->tag_count; ++i) {
        const char* name = D->tags[i].name;
        int expected = empty.count(name)      ? DTD_EMPTY
                       : literal.count(name)  ? DTD_LITERAL
                       : unnested.count(name) ? DTD_UNNESTED
                                              : DTD_MIXED;
        EXPECT_EQ(D->tags[i].content_type, expected) << name;
    }
    // The values are pinned as well as the names: a renumbered constant would still agree with
    // tables built from it, and only these lines would notice.
    EXPECT_EQ(DTD_EMPTY, 0);
    EXPECT_EQ(DTD_LITERAL, 1);
    EXPECT_EQ(DTD_MIXED, 4);
    EXPECT_EQ(DTD_UNNESTED, 6);
    // These stay open until an end tag closes them.
    for (int32_t n : {HTML_BASE, HTML_TITLE, HTML_SELECT, HTML_TEXTAREA})
        EXPECT_EQ(D->tags[n].content_type, DTD_MIXED) << D->tags[n].name;
}

TEST(Dtd, NamedNumbersMatchTheTables) {
    struct {
        int32_t element;
        const char* tag;
    } elements[] = {{HTML_ADDED, "ADDED"},
                    {HTML_ARG, "ARG"},
                    {HTML_BLOCKQUOTE, "BLOCKQUOTE"},
                    {HTML_CMD, "CMD"},
                    {HTML_COMMENT, "COMMENT"},
                    {HTML_H1, "H1"},
                    {HTML_H7, "H7"},
                    {HTML_HEAD, "HEAD"},
                    {HTML_HL, "HL"},
                    {HTML_IMAGE, "IMAGE"},
                    {HTML_L, "L"},
                    {HTML_LI, "LI"},
                    {HTML_LIT, "LIT"},
                    {HTML_NEXTID, "NEXTID"},
                    {HTML_Q, "Q"},
                    {HTML_TEXTAREA, "TEXTAREA"},
                    {HTML_TR, "TR"},
                    {HTML_VAR, "VAR"}};
    for (auto& e : elements) EXPECT_EQ(Number(e.tag), e.element) << e.tag;

    // An attribute number is a position in its own element's list, so it means nothing without the
    // element: HREF is looked up separately for A and for BASE.
    struct {
        int32_t element, attribute;
        const char* name;
    } attributes[] = {
        {HTML_A, HTML_A_EFFECT, "EFFECT"},
        {HTML_A, HTML_A_HREF, "HREF"},
        {HTML_A, HTML_A_NAME, "NAME"},
        {HTML_A, HTML_A_TITLE, "TITLE"},
        {HTML_AREA, HTML_AREA_NOHREF, "NOHREF"},
        {HTML_BASE, HTML_BASE_HREF, "HREF"},
        {HTML_BODY, HTML_BODY_VLINK, "VLINK"},
        {HTML_DL, HTML_DL_COMPACT, "COMPACT"},
        {HTML_FORM, HTML_FORM_METHOD, "METHOD"},
        {HTML_H7, HTML_H7_LANG, "LANG"},
        {HTML_HR, HTML_HR_NOSHADE, "NOSHADE"},
        {HTML_IMAGE, HTML_IMAGE_SRC, "SRC"},
        {HTML_IMG, HTML_IMG_ISMAP, "ISMAP"},
        {HTML_IMG, HTML_IMG_USEMAP, "USEMAP"},
        {HTML_IMG, HTML_IMG_WIDTH, "WIDTH"},
        {HTML_INPUT, HTML_INPUT_MAXLENGTH, "MAXLENGTH"},
        {HTML_INPUT, HTML_INPUT_VALUE, "VALUE"},
        {HTML_LI, HTML_LI_SRC, "SRC"},
        {HTML_LINK, HTML_LINK_IDREF, "IDREF"},
        {HTML_MAP, HTML_MAP_NAME, "NAME"},
        {HTML_NEXTID, HTML_NEXTID_N, "N"},
        {HTML_OPTION, HTML_OPTION_SELECTED, "SELECTED"},
        {HTML_P, HTML_P_ALIGN, "ALIGN"},
        {HTML_SELECT, HTML_SELECT_MULTIPLE, "MULTIPLE"},
        {HTML_TABLE, HTML_TABLE_BORDERSTYLE, "BORDERSTYLE"},
        {HTML_TABLE, HTML_TABLE_WIDTH, "WIDTH"},
        {HTML_TD, HTML_TD_VALIGN, "VALIGN"},
        {HTML_TH, HTML_TH_COLSPAN, "COLSPAN"},
        {HTML_TEXTAREA, HTML_TEXTAREA_ROWS, "ROWS"},
        {HTML_TR, HTML_TR_NOWRAP, "NOWRAP"},
        {HTML_UL, HTML_UL_WRAP, "WRAP"},
    };
    for (auto& a : attributes) {
        const TagRecord& t = D->tags[a.element];
        // Stops before the next line would read beyond the end of the list.
        ASSERT_LT(a.attribute, t.attribute_count) << t.name << " " << a.name;
        EXPECT_STREQ(t.attribute_names[a.attribute], a.name) << t.name;
    }
}

TEST(Dtd, TagLookupFoldsCaseAndRejectsUnknownNames) {
    EXPECT_EQ(Number("img"), HTML_IMG);
    EXPECT_EQ(Number("iMg"), HTML_IMG);
    EXPECT_EQ(Number("BlockQuote"), HTML_BLOCKQUOTE);
    EXPECT_EQ(Number("h6"), HTML_H6);
    // Near misses of several kinds: a prefix (IM), an extension (IMGS), the neighbours of H1 to
    // H7, and '@' and '[', which lie just outside A-Z and would expose a fold range that is off by
    // one. 0xC1 is 'A' with its high bit set, so a look-up that drops that bit would find A.
    for (const char* unknown : {"", "FOO", "IM", "IMGS", "H0", "H8", "A ", " A", "AA", "ZZZ",
                                "TABLE1", "\xC1", "\x80IMG", "IMG\xFF", "[", "@"})
        EXPECT_EQ(Dtd_FindTag(D, unknown), nullptr) << unknown;
    EXPECT_EQ(Dtd_FindTag(D, nullptr), nullptr);
    EXPECT_EQ(Dtd_FindTag(nullptr, "A"), nullptr);
}

TEST(Dtd, AttributeLookupFoldsCaseAndRejectsUnknownNames) {
    const TagRecord* a = &D->tags[HTML_A];
    EXPECT_EQ(Dtd_FindAttribute(a, "href"), HTML_A_HREF);
    EXPECT_EQ(Dtd_FindAttribute(a, "HrEf"), HTML_A_HREF);
    // SRC is a real attribute of IMG but not of A, so this also shows that the search stays within
    // the given tag's list.
    for (const char* unknown : {"", "HRE", "HREFS", "SRC", "AAA", "ZZZ", "HREF ", "\xE9"})
        EXPECT_EQ(Dtd_FindAttribute(a, unknown), -1) << unknown;
    EXPECT_EQ(Dtd_FindAttribute(a, nullptr), -1);
    EXPECT_EQ(Dtd_FindAttribute(nullptr, "HREF"), -1);

    // Tags without attributes, and a record whose list is missing, take none.
    EXPECT_EQ(Dtd_FindAttribute(&D->tags[HTML_B], "ID"), -1);
    EXPECT_EQ(Dtd_FindAttribute(&D->tags[HTML_XMP], "ID"), -1);
    // The count claims 3 names but there is no list, so the look-up has to test the pointer and
    // not rely on the count alone.
    const TagRecord broken = {"X", nullptr, 3, DTD_MIXED};
    EXPECT_EQ(Dtd_FindAttribute(&broken, "ID"), -1);
    static const char* const names[] = {"ID"};
    const TagRecord negative = {"X", names, -1, DTD_MIXED};
    EXPECT_EQ(Dtd_FindAttribute(&negative, "ID"), -1);
}

// Only A-Z fold, to a-z, and bytes order as signed values: a list sorted that way is searched
// correctly, and Latin-1 letters never match their other case.
TEST(Dtd, CaseFoldingIsAsciiOnlyInSignedOrder) {
    // Signed, 0xC0 is -64 and 0xE0 is -32; '_' (0x5F) sorts before 'A', which folds to 0x61.
    static const char* const sorted[] = {"\xC0", "\xE0", "_", "A"};
    // As signed bytes the four names read -64, -32, 95 and 97, an ascending list. Compared
    // unsigned, 0xC0 would be 192 and belong at the end, and the search could miss it.
    const TagRecord t = {"X", sorted, 4, DTD_MIXED};
    EXPECT_EQ(Dtd_FindAttribute(&t, "\xC0"), 0);
    EXPECT_EQ(Dtd_FindAttribute(&t, "\xE0"), 1);
    EXPECT_EQ(Dtd_FindAttribute(&t, "_"), 2);
    EXPECT_EQ(Dtd_FindAttribute(&t, "a"), 3);
    static const char* const accented[] = {"\xC9M"};
    const TagRecord u = {"X", accented, 1, DTD_MIXED};
    // 0xC9 and 0xE9 are 0x20 apart just as 'A' and 'a' are, yet they must not match; on the next
    // line only the ASCII M folds.
    EXPECT_EQ(Dtd_FindAttribute(&u, "\xE9M"), -1);
    EXPECT_EQ(Dtd_FindAttribute(&u, "\xC9m"), 0);
}

TEST(Dtd, EntityLookupIsExact) {
    EXPECT_EQ(Dtd_FindEntity(D, "aacute"), HTML_ENT_aacute);
    EXPECT_EQ(Dtd_FindEntity(D, "Aacute"), HTML_ENT_Aacute);
    EXPECT_NE(HTML_ENT_aacute, HTML_ENT_Aacute);
    EXPECT_EQ(Dtd_FindEntity(D, "THORN"), HTML_ENT_THORN);
    // Wrong case, prefixes, extensions, a numeric reference and a name with its semicolon still
    // attached are all refused; "thorN" equals neither "THORN" nor "thorn".
    for (const char* unknown :
         {"AMP", "Amp", "AACUTE", "thorN", "am", "ampx", "", "#38", "amp;", "AAAA", "zzzz"})
        EXPECT_EQ(Dtd_FindEntity(D, unknown), -1) << unknown;
    EXPECT_EQ(Dtd_FindEntity(D, nullptr), -1);
    EXPECT_EQ(Dtd_FindEntity(nullptr, "amp"), -1);
}

TEST(Dtd, EntityTexts) {
    struct {
        int32_t number;
        const char* text;
    } cases[] = {{HTML_ENT_amp, "&"},      {HTML_ENT_lt, "<"},        {HTML_ENT_gt, ">"},
                 {HTML_ENT_quot, "\""},    {HTML_ENT_nbsp, "\xA0"},   {HTML_ENT_copy, "\xA9"},
                 {HTML_ENT_reg, "\xAE"},   {HTML_ENT_trade, "\x99"},  {HTML_ENT_shy, ""},
                 {HTML_ENT_AElig, "\xC6"}, {HTML_ENT_ETH, "\xD0"},    {HTML_ENT_THORN, "\xDE"},
                 {HTML_ENT_szlig, "\xDF"}, {HTML_ENT_Oslash, "\xD8"}, {HTML_ENT_yuml, "\xFF"}};
    for (auto& c : cases) EXPECT_STREQ(D->entity_texts[c.number], c.text) << c.number;

    // Every other text is one Latin-1 letter, and a capital's small form lies 0x20 above it.
    for (int32_t k = 0; k < D->entity_count; ++k) {
        const char* name = D->entity_names[k];
        // Read as unsigned so that 0xC6 compares as 198; as a signed char it would be negative and
        // fail the range test below.
        const unsigned char* text = reinterpret_cast<const unsigned char*>(D->entity_texts[k]);
        if (k == HTML_ENT_shy) continue;
        ASSERT_EQ(strlen(D->entity_texts[k]), 1u) << name;
        if (name[0] >= 'A' && name[0] <= 'Z') {
            EXPECT_GE(text[0], 0xC0) << name;
            // The whole name is folded, not only its first letter, because names such as AElig,
            // ETH and THORN have further capitals. AElig leads to aelig, and 0xC6 + 0x20 = 0xE6.
            // The check runs from capital to small only, since szlig and yuml have no capital
            // entity in the table.
            int32_t small = Dtd_FindEntity(D, Lower(name).c_str());
            ASSERT_GE(small, 0) << name;
            EXPECT_EQ(static_cast<unsigned char>(D->entity_texts[small][0]), text[0] + 0x20)
                << name;
        }
    }
}

}  // namespace

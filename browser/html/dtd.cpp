// The HTML definitions: the tag, attribute and entity tables and their look-ups.
#include "browser/html/dtd.h"

#include "browser/core/str.h"

#include <cstddef>
#include <cstring>

// Tags that take the same attributes share one list.
static const char* const kAAttributes[] = {"EFFECT", "HREF", "ID",  "METHODS", "NAME",
                                           "PRINT",  "REL",  "REV", "SHAPE",   "TITLE"};
// Every tag that points here has its own ID, INDEX and LANG constants, 0, 1 and 2, in dtd.h. A
// name added here is added to all of those tags, and one inserted before LANG shifts all of their
// constants.
static const char* const kIdIndexLang[] = {"ID", "INDEX", "LANG"};
static const char* const kAreaAttributes[] = {"COORDS", "HREF", "NOHREF", "SHAPE"};
// A position means something only together with its tag: HREF is 0 here for BASE and 0 in LINK,
// but 1 in both A and AREA.
static const char* const kHref[] = {"HREF"};
// BASEFONT and FONT both use this list, and each has its own set of constants to keep in step.
static const char* const kColorFaceSize[] = {"COLOR", "FACE", "SIZE"};
static const char* const kBodyAttributes[] = {"ALINK", "BACKGROUND", "BGCOLOR",
                                              "LINK",  "TEXT",       "VLINK"};
static const char* const kClear[] = {"CLEAR"};
static const char* const kAlign[] = {"ALIGN"};
// DL uses this list. The OL and UL lists begin with the same three names but go on to LANG, which
// DL does not take.
static const char* const kCompactIdIndex[] = {"COMPACT", "ID", "INDEX"};
static const char* const kFormAttributes[] = {"ACTION", "ID", "INDEX", "LANG", "METHOD"};
static const char* const kHrAttributes[] = {"ALIGN", "NOSHADE", "SIZE", "WIDTH"};
// IMAGE and IMG are separate elements with separate constants, yet both read their attributes by
// this one list, so a change here must be made in both enums.
static const char* const kImageAttributes[] = {"ALIGN",  "ALT",    "BORDER", "DOCK",
                                               "HEIGHT", "HSPACE", "ISMAP",  "SRC",
                                               "USEMAP", "VSPACE", "WIDTH"};
// Where one name begins another, the shorter sorts first, so MAX stands before MAXLENGTH. The
// search would miss names placed the other way round.
static const char* const kInputAttributes[] = {"ALIGN", "CHECKED",   "DISABLED", "ERROR",
                                               "MAX",   "MAXLENGTH", "MIN",      "NAME",
                                               "SIZE",  "SRC",       "TYPE",     "VALUE"};
static const char* const kAction[] = {"ACTION"};
// ALIGN sorts before ID, so ID, INDEX and LANG are at 1 to 3 here, not at 0 to 2 as in the plain
// list.
static const char* const kLAttributes[] = {"ALIGN", "ID", "INDEX", "LANG"};
static const char* const kLiAttributes[] = {"ID", "INDEX", "LANG", "SRC"};
static const char* const kLinkAttributes[] = {"HREF", "IDREF", "METHODS", "REL", "REV"};
static const char* const kName[] = {"NAME"};
static const char* const kN[] = {"N"};
static const char* const kOlAttributes[] = {"COMPACT", "ID", "INDEX", "LANG"};
static const char* const kOptionAttributes[] = {"DISABLED", "LANG", "SELECTED", "VALUE"};
static const char* const kSelectAttributes[] = {"ERROR", "LANG", "MULTIPLE", "NAME", "SIZE"};
static const char* const kTableAttributes[] = {
    "ALIGN", "BORDER", "BORDERSTYLE", "CELLPADDING", "CELLSPACING", "NOWRAP", "WIDTH"};
// TD and TH share this list. NOWRAP is at 2 here but at 1 in the TR list, so the constants of a
// cell and a row cannot be exchanged.
static const char* const kTdAttributes[] = {"ALIGN", "COLSPAN", "NOWRAP", "ROWSPAN", "VALIGN"};
static const char* const kTextareaAttributes[] = {"COLS", "DISABLED", "ERROR",
                                                  "LANG", "NAME",     "ROWS"};
static const char* const kAlignNowrapValign[] = {"ALIGN", "NOWRAP", "VALIGN"};
static const char* const kUlAttributes[] = {"COMPACT", "ID", "INDEX", "LANG", "PLAIN", "WRAP"};

// Takes the array by reference so that its length is deduced at compile time; a plain pointer
// would not compile. kAAttributes gives 10, and a list that grows needs no count changed by hand.
template <size_t N>
static constexpr int16_t Count(const char* const (&)[N]) {
    return static_cast<int16_t>(N);
}

// The row order serves two masters: the binary search needs the names sorted, and each row's
// position must equal its HTMLElement constant, as BR is row 10 and HTML_BR is 10. A new tag
// therefore goes in at its sorted place, and every constant after it moves up by one. A tag
// without attributes has a null list and a count of 0.
static const TagRecord kTags[] = {
    {"A", kAAttributes, Count(kAAttributes), DTD_MIXED},
    {"ADDED", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"ADDRESS", nullptr, 0, DTD_MIXED},
    {"AREA", kAreaAttributes, Count(kAreaAttributes), DTD_EMPTY},
    {"ARG", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"B", nullptr, 0, DTD_UNNESTED},
    {"BASE", kHref, Count(kHref), DTD_MIXED},
    {"BASEFONT", kColorFaceSize, Count(kColorFaceSize), DTD_EMPTY},
    {"BLOCKQUOTE", nullptr, 0, DTD_MIXED},
    {"BODY", kBodyAttributes, Count(kBodyAttributes), DTD_MIXED},
    {"BR", kClear, Count(kClear), DTD_EMPTY},
    {"CAPTION", kAlign, Count(kAlign), DTD_MIXED},
    {"CENTER", nullptr, 0, DTD_MIXED},
    {"CITE", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"CMD", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"CODE", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"COMMENT", nullptr, 0, DTD_MIXED},
    {"DD", kIdIndexLang, Count(kIdIndexLang), DTD_EMPTY},
    {"DFN", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"DIR", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"DL", kCompactIdIndex, Count(kCompactIdIndex), DTD_MIXED},
    {"DT", kIdIndexLang, Count(kIdIndexLang), DTD_EMPTY},
    {"EM", kIdIndexLang, Count(kIdIndexLang), DTD_UNNESTED},
    {"FONT", kColorFaceSize, Count(kColorFaceSize), DTD_MIXED},
    {"FORM", kFormAttributes, Count(kFormAttributes), DTD_MIXED},
    {"H1", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"H2", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"H3", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"H4", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"H5", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"H6", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"H7", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"HEAD", nullptr, 0, DTD_MIXED},
    {"HL", nullptr, 0, DTD_MIXED},
    {"HR", kHrAttributes, Count(kHrAttributes), DTD_EMPTY},
    {"HTML", nullptr, 0, DTD_MIXED},
    {"I", kIdIndexLang, Count(kIdIndexLang), DTD_UNNESTED},
    {"IMAGE", kImageAttributes, Count(kImageAttributes), DTD_EMPTY},
    {"IMG", kImageAttributes, Count(kImageAttributes), DTD_EMPTY},
    {"INPUT", kInputAttributes, Count(kInputAttributes), DTD_EMPTY},
    {"ISINDEX", kAction, Count(kAction), DTD_EMPTY},
    {"KBD", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"L", kLAttributes, Count(kLAttributes), DTD_MIXED},
    {"LI", kLiAttributes, Count(kLiAttributes), DTD_EMPTY},
    {"LINK", kLinkAttributes, Count(kLinkAttributes), DTD_EMPTY},
    {"LISTING", nullptr, 0, DTD_LITERAL},
    {"LIT", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"MAP", kName, Count(kName), DTD_MIXED},
    {"MENU", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"NEXTID", kN, Count(kN), DTD_EMPTY},
    {"OL", kOlAttributes, Count(kOlAttributes), DTD_MIXED},
    {"OPTION", kOptionAttributes, Count(kOptionAttributes), DTD_EMPTY},
    {"P", kAlign, Count(kAlign), DTD_UNNESTED},
    {"PLAINTEXT", nullptr, 0, DTD_LITERAL},
    {"PRE", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"Q", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"S", kIdIndexLang, Count(kIdIndexLang), DTD_UNNESTED},
    {"SAMP", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"SELECT", kSelectAttributes, Count(kSelectAttributes), DTD_MIXED},
    {"STRIKE", kIdIndexLang, Count(kIdIndexLang), DTD_UNNESTED},
    {"STRONG", kIdIndexLang, Count(kIdIndexLang), DTD_UNNESTED},
    {"TABLE", kTableAttributes, Count(kTableAttributes), DTD_MIXED},
    {"TBODY", nullptr, 0, DTD_MIXED},
    {"TD", kTdAttributes, Count(kTdAttributes), DTD_EMPTY},
    {"TEXTAREA", kTextareaAttributes, Count(kTextareaAttributes), DTD_MIXED},
    {"TFOOT", nullptr, 0, DTD_MIXED},
    {"TH", kTdAttributes, Count(kTdAttributes), DTD_EMPTY},
    {"THEAD", nullptr, 0, DTD_MIXED},
    {"TITLE", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"TR", kAlignNowrapValign, Count(kAlignNowrapValign), DTD_UNNESTED},
    {"TT", kIdIndexLang, Count(kIdIndexLang), DTD_UNNESTED},
    {"U", kIdIndexLang, Count(kIdIndexLang), DTD_UNNESTED},
    {"UL", kUlAttributes, Count(kUlAttributes), DTD_MIXED},
    {"VAR", kIdIndexLang, Count(kIdIndexLang), DTD_MIXED},
    {"XMP", nullptr, 0, DTD_LITERAL},
};

// Sorted by character code, so capitals come before small letters: AElig precedes Aacute because
// 'E' is less than 'a', and ETH precedes Eacute. Sorting without regard to case would break the
// look-up.
static const char* const kEntityNames[] = {
    "AElig",  "Aacute", "Acirc",  "Agrave", "Aring",  "Atilde", "Auml",   "Ccedil", "ETH",
    "Eacute", "Ecirc",  "Egrave", "Euml",   "Iacute", "Icirc",  "Igrave", "Iuml",   "Ntilde",
    "Oacute", "Ocirc",  "Ograve", "Oslash", "Otilde", "Ouml",   "THORN",  "Uacute", "Ucirc",
    "Ugrave", "Uuml",   "Yacute", "aacute", "acirc",  "aelig",  "agrave", "amp",    "aring",
    "atilde", "auml",   "ccedil", "copy",   "eacute", "ecirc",  "egrave", "eth",    "euml",
    "gt",     "iacute", "icirc",  "igrave", "iuml",   "lt",     "nbsp",   "ntilde", "oacute",
    "ocirc",  "ograve", "oslash", "otilde", "ouml",   "quot",   "reg",    "shy",    "szlig",
    "thorn",  "trade",  "uacute", "ucirc",  "ugrave", "uuml",   "yacute", "yuml",
};

// Runs parallel to kEntityNames: the number found for a name picks its text here, so amp, number
// 34 in both tables, gives "&". A name inserted there needs its text at the same position here.
// The accented letters are single bytes, not UTF-8 sequences.
static const char* const kEntityTexts[] = {
    "\xC6",  // AElig
    "\xC1",  // Aacute
    "\xC2",  // Acirc
    "\xC0",  // Agrave
    "\xC5",  // Aring
    "\xC3",  // Atilde
    "\xC4",  // Auml
    "\xC7",  // Ccedil
    "\xD0",  // ETH
    "\xC9",  // Eacute
    "\xCA",  // Ecirc
    "\xC8",  // Egrave
    "\xCB",  // Euml
    "\xCD",  // Iacute
    "\xCE",  // Icirc
    "\xCC",  // Igrave
    "\xCF",  // Iuml
    "\xD1",  // Ntilde
    "\xD3",  // Oacute
    "\xD4",  // Ocirc
    "\xD2",  // Ograve
    "\xD8",  // Oslash
    "\xD5",  // Otilde
    "\xD6",  // Ouml
    "\xDE",  // THORN
    "\xDA",  // Uacute
    "\xDB",  // Ucirc
    "\xD9",  // Ugrave
    "\xDC",  // Uuml
    "\xDD",  // Yacute
    "\xE1",  // aacute
    "\xE2",  // acirc
    "\xE6",  // aelig
    "\xE0",  // agrave
    "&",     // amp
    "\xE5",  // aring
    "\xE3",  // atilde
    "\xE4",  // auml
    "\xE7",  // ccedil
    "\xA9",  // copy
    "\xE9",  // eacute
    "\xEA",  // ecirc
    "\xE8",  // egrave
    "\xF0",  // eth
    "\xEB",  // euml
    ">",     // gt
    "\xED",  // iacute
    "\xEE",  // icirc
    "\xEC",  // igrave
    "\xEF",  // iuml
    "<",     // lt
    "\xA0",  // nbsp
    "\xF1",  // ntilde
    "\xF3",  // oacute
    "\xF4",  // ocirc
    "\xF2",  // ograve
    "\xF8",  // oslash
    "\xF5",  // otilde
    "\xF6",  // ouml
    "\"",    // quot
    "\xAE",  // reg
    "",      // shy
    "\xDF",  // szlig
    "\xFE",  // thorn
    "\x99",  // trade
    "\xFA",  // uacute
    "\xFB",  // ucirc
    "\xF9",  // ugrave
    "\xFC",  // uuml
    "\xFD",  // yacute
    "\xFF",  // yuml
};

// These checks compare only lengths. Two swapped rows would still compile, but look-ups could then
// fail or yield the wrong number, so the order has to be checked by eye.
static_assert(sizeof kTags / sizeof kTags[0] == HTML_ELEMENTS, "tag table and element numbers");
static_assert(sizeof kEntityNames / sizeof kEntityNames[0] == HTML_ENTITIES, "entity names");
// Checked apart from the names, so a name added without its text stops the build instead of
// leading to a read past the end of this table.
static_assert(sizeof kEntityTexts / sizeof kEntityTexts[0] == HTML_ENTITIES, "entity texts");

// The values follow the field order of HTMLDtd. The extern declaration in dtd.h gives this
// constant external linkage; without it, a const at this level would be private to this source
// file. The initialiser is wholly constant, so the tables are ready before any code runs.
const HTMLDtd HTML_Dtd = {kTags, HTML_ELEMENTS, kEntityNames, kEntityTexts, HTML_ENTITIES};

// Binary search for `key` among `count` sorted names; the index found, or -1.
template <typename NameAt, typename Compare>
static int32_t Search(int32_t count, const char* key, NameAt name_at, Compare compare) {
    // Both ends are inclusive. With a count of 0, high starts at -1, the loop is skipped and the
    // result is -1.
    int32_t low = 0, high = count - 1;
    while (low <= high) {
        // Taking half the distance keeps the sum from overflowing. Looking for BR among the 75
        // tags tries 37 (IMAGE), 18 (DFN), 8 (BLOCKQUOTE), 13 (CITE) and then 10, which is BR.
        int32_t mid = low + (high - low) / 2;
        // The key is the first argument, so a negative result means it sorts before the name at
        // mid. The comparison must be the one the table is sorted by.
        int c = compare(key, name_at(mid));
        if (c == 0) return mid;
        // Either branch leaves mid itself out, so the range shrinks on each pass and the loop must
        // end.
        if (c < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    return -1;
}

// The record returned is part of the constant table, so the caller must not free it. Its distance
// from dtd->tags is the element number.
const TagRecord* Dtd_FindTag(const HTMLDtd* dtd, const char* name) {
    if (!dtd || !dtd->tags || !name) return nullptr;
    int32_t i = Search(
        dtd->tag_count, name, [dtd](int32_t n) { return dtd->tags[n].name; }, Str_CaseCmp);
    // The -1 of a failed search has to be caught here, since it would otherwise address a record
    // before the table.
    return i < 0 ? nullptr : &dtd->tags[i];
}

// The position counts within this tag's list alone: "src" on IMG gives 7, which is HTML_IMG_SRC.
int32_t Dtd_FindAttribute(const TagRecord* tag, const char* name) {
    // A null tag gives -1 too, so the result of Dtd_FindTag can be passed straight in even when
    // the tag was not found.
    if (!tag || !tag->attribute_names || !name) return -1;
    return Search(
        tag->attribute_count, name, [tag](int32_t n) { return tag->attribute_names[n]; },
        Str_CaseCmp);
}

// The number returned indexes both entity_names and entity_texts.
int32_t Dtd_FindEntity(const HTMLDtd* dtd, const char* name) {
    if (!dtd || !dtd->entity_names || !name) return -1;
    // Case has to count here because it tells entities apart: "ETH" is 8 and "eth" is 43, while
    // "AMP" matches nothing and gives -1. The tag and attribute look-ups ignore case instead.
    return Search(
        dtd->entity_count, name, [dtd](int32_t n) { return dtd->entity_names[n]; }, strcmp);
}

// Tests of the file-type table and its dispatcher.
#include <gtest/gtest.h>

#include <string>

#include "browser/core/atom.h"
#include "browser/core/filetype.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/html/html.h"
#include "browser/image/viewer.h"
#include "browser/services.h"
#include "support/present_doubles.h"

namespace {

// Tests the table in App.file_types, which maps a type name to a record with its suffixes, helper,
// service and converter. Each test starts from the six built-in types and frees the table at the
// end. Suffix tests work on the record's text list and its count, which must agree, while the
// dispatcher test reads the same records to choose a stream. The converters it reaches are doubles
// that log their calls, so SetUp also clears that log.
class FileTypeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FileType_InitDefaults();
        presentdoubles::Reset();
    }
    void TearDown() override {
        // Ends any allocation failure still armed, so that a test that stopped early cannot affect
        // the next one.
        Mem_FailAfter(0);
        FileType_FreeAll();
    }
    // A missing record and an atom without a name both give "(none)", so a failed lookup shows up
    // as a text mismatch and not as a crash.
    static std::string TypeName(const FileTypeRecord* r) {
        const char* name = r ? Atom_Name(r->type) : nullptr;
        return name ? name : "(none)";
    }
    static const FileTypeRecord* At(int32_t index) {
        int32_t data = 0;
        // A negative result means that the index is past the end. Otherwise data holds the
        // record's address as an integer.
        if (Hash_GetByIndex(App.file_types, index, nullptr, nullptr, &data) < 0) return nullptr;
        return (const FileTypeRecord*)(intptr_t)data;
    }
};

TEST_F(FileTypeTest, BuiltInTypesInOrder) {
    struct Case {
        const char* type;
        const char* description;
        const char* suffixes;
        int32_t count;
        const char* encoding;
        Converter converter;
    } cases[] = {
        {"text/html", "HTML Documents", ".htm .html ", 2, "8bit", HTML_Present},
        {"text/plain", "Text Files", ".txt .c .h .ini ", 4, "7bit", PlainText_Present},
        {"image/jpeg", "JPEG Images", ".jpeg .jpg ", 2, "binary", Viewer_Present},
        {"image/gif", "GIF Images", ".gif ", 1, "binary", Viewer_Present},
        {"audio/basic", "Audio Files", ".au ", 1, "binary", nullptr},
        {"audio/x-aiff", "AIFF Files", ".aiff ", 1, "binary", nullptr},
    };
    ASSERT_EQ(Hash_Count(App.file_types), 6);
    for (int32_t i = 0; i < 6; ++i) {
        const Case& c = cases[i];
        const FileTypeRecord* r = At(i);
        ASSERT_NE(r, nullptr);
        // Walking by index and finding by name lead to the same record, so a change made through
        // one is seen through the other.
        EXPECT_EQ(r, FileType_Find(c.type));
        EXPECT_EQ(TypeName(r), c.type);
        EXPECT_STREQ(r->description, c.description);
        // The stored form is fixed: each suffix is in lower case, with a dot before it and a blank
        // after it, the last one included.
        EXPECT_STREQ(r->suffixes, c.suffixes);
        EXPECT_EQ(r->suffix_count, c.count);
        EXPECT_STREQ(Atom_Name(r->encoding), c.encoding);
        EXPECT_EQ(r->converter, c.converter) << c.type;
        EXPECT_STREQ(r->helper, "");
        EXPECT_STREQ(r->service, "");
    }
}

// Case and leading dots are ignored, so "HTML", ".html" and "..ini" all find their type. The rest
// must equal one whole suffix: "ht" is only the start of "htm", and "gif jpg" spans two.
TEST_F(FileTypeTest, FindBySuffixMatchesWholeSuffixesOnly) {
    struct Case {
        const char* suffix;
        const char* type;  // null: none
    } cases[] = {
        {"HTML", "text/html"}, {".html", "text/html"},  {"html", "text/html"},
        {"htm", "text/html"},  {"ht", nullptr},         {"JPG", "image/jpeg"},
        {"c", "text/plain"},   {"..ini", "text/plain"}, {"", nullptr},
        {"gi", nullptr},       {"aif", nullptr},        {"gif jpg", nullptr},
    };
    for (const Case& c : cases) {
        const FileTypeRecord* r = FileType_FindBySuffix(c.suffix);
        if (c.type)
            EXPECT_EQ(TypeName(r), c.type) << c.suffix;
        else
            EXPECT_EQ(r, nullptr) << c.suffix;
    }
    EXPECT_EQ(FileType_FindBySuffix(nullptr), nullptr);
    // Far longer than a suffix list can be, and so simply not found.
    EXPECT_EQ(FileType_FindBySuffix(std::string(1000, 'x').c_str()), nullptr);
}

TEST_F(FileTypeTest, GetSuffixCountsFromZero) {
    const FileTypeRecord* plain = FileType_Find("text/plain");
    char buffer[256] = "junk";
    const char* expected[] = {"txt", "c", "h", "ini"};
    for (int32_t n = 0; n < 4; ++n) {
        // Suffixes are numbered from 0 and copied without their dot and blank, so number 1 of
        // ".txt .c .h .ini " is "c".
        EXPECT_EQ(FileType_GetSuffix(buffer, plain, n), 0);
        EXPECT_STREQ(buffer, expected[n]);
    }
    // Filled again, so that the empty string below proves that a failed call clears the buffer.
    strcpy(buffer, "junk");
    EXPECT_EQ(FileType_GetSuffix(buffer, plain, 4), -1);
    EXPECT_STREQ(buffer, "");
    strcpy(buffer, "junk");
    EXPECT_EQ(FileType_GetSuffix(buffer, plain, -1), -1);
    EXPECT_STREQ(buffer, "");
}

// A suffix starts at a dot and runs to the next dot, blank or comma; text before the first dot is
// skipped. So ".snd,.AU.x" holds three suffixes, of which ".au" is already listed, and
// "before.PNG" adds ".png".
TEST_F(FileTypeTest, MergeAddsEachNewSuffixOnceInLowerCase) {
    struct Case {
        const char* type;
        const char* text;
        const char* expected;
    } cases[] = {
        {"image/gif", ".GIF, .gif,.Gif", ".gif "},
        {"image/gif", "gif GIF", ".gif "},  // no dot: nothing
        {"text/plain", ".c .cpp", ".txt .c .h .ini .cpp "},
        {"image/gif", "before.PNG", ".gif .png "},
        {"audio/basic", ".snd,.AU.x", ".au .snd .x "},
        {"audio/x-aiff", ". .. ,", ".aiff "},  // empty suffixes add nothing
    };
    for (const Case& c : cases) {
        // Puts the built-in lists back for each case, so what one case merged does not reach the
        // next. The ".png" of the fourth case, for example, is gone in the last check below. The
        // record has to be looked up after this call.
        FileType_InitDefaults();
        FileTypeRecord* r = FileType_Find(c.type);
        FileType_MergeSuffixes(r, c.text);
        EXPECT_STREQ(r->suffixes, c.expected) << c.text;
        // The count is stored apart from the text, so each merge has to keep the two in step.
        EXPECT_EQ(r->suffix_count, FileType_CountSuffixes(r->suffixes)) << c.text;
    }
    FileType_AddSuffixes("no/such-type", ".x");  // nothing happens
    FileType_AddSuffixes("image/gif", ".giff");
    EXPECT_STREQ(FileType_Find("image/gif")->suffixes, ".gif .giff ");
}

TEST_F(FileTypeTest, SuffixListStopsAt255Characters) {
    FileTypeRecord* r =
        FileType_Add("application/x-many", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    std::string text;
    // Ten entries of 4 characters and ninety of 5 make 490, nearly twice what the list can hold.
    for (int i = 0; i < 100; ++i) text += ".s" + std::to_string(i) + " ";
    FileType_MergeSuffixes(r, text.c_str());
    EXPECT_LE(strlen(r->suffixes), 255u);
    EXPECT_EQ(r->suffix_count, FileType_CountSuffixes(r->suffixes));
    // What did not fit is left out whole; a short one that still fits goes in.
    size_t used = strlen(r->suffixes);
    // The closing blank shows that the last suffix was not cut in the middle.
    EXPECT_EQ(r->suffixes[used - 1], ' ');
    FileType_MergeSuffixes(r, std::string("." + std::string(300, 'z')).c_str());
    EXPECT_EQ(strlen(r->suffixes), used);
    // ".q " needs three characters, so it is tried only if the fill above left that much room.
    if (used + 3 <= 255) {
        FileType_MergeSuffixes(r, ".q");
        EXPECT_EQ(strlen(r->suffixes), used + 3);
    }
}

TEST_F(FileTypeTest, CountSuffixesCountsDots) {
    EXPECT_EQ(FileType_CountSuffixes(".a .b"), 2);
    // Only dots are counted, wherever they stand; the text need not be a well-formed list.
    EXPECT_EQ(FileType_CountSuffixes("a.b.c"), 2);
    EXPECT_EQ(FileType_CountSuffixes("none"), 0);
    EXPECT_EQ(FileType_CountSuffixes(nullptr), 0);
}

TEST_F(FileTypeTest, AddCreatesThenUpdates) {
    FileTypeRecord* r =
        FileType_Add("application/x-new", nullptr, ".NEW", nullptr, "prog %s", nullptr, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Hash_Count(App.file_types), 7);
    EXPECT_EQ(At(6), r);  // appended after the built-in types
    // Without a description, the type's own name serves as one.
    EXPECT_STREQ(r->description, "application/x-new");
    EXPECT_STREQ(r->suffixes, ".new ");
    EXPECT_EQ(r->encoding, 0u);
    EXPECT_STREQ(r->helper, "prog %s");

    // Null and empty leave things; given values replace; a converter is never cleared.
    r->converter = HTML_Present;
    EXPECT_EQ(FileType_Add("application/x-new", "", nullptr, "binary", nullptr, nullptr, "svc"), r);
    EXPECT_STREQ(r->description, "application/x-new");
    EXPECT_STREQ(Atom_Name(r->encoding), "binary");
    EXPECT_STREQ(r->helper, "prog %s");
    EXPECT_STREQ(r->service, "svc");
    EXPECT_EQ(r->converter, HTML_Present);
    std::string long_description(100, 'd');
    // An empty string is not treated alike everywhere: for the helper and the service it clears
    // the text and only null leaves it, while the empty description above changed nothing. The
    // suffixes are merged, not replaced, so ".new" is not listed twice.
    EXPECT_EQ(FileType_Add("application/x-new", long_description.c_str(), ".new .n2", nullptr, "",
                           nullptr, ""),
              r);
    // The description keeps the first 63 of the 100 characters.
    EXPECT_EQ(std::string(r->description), long_description.substr(0, 63));
    EXPECT_STREQ(r->suffixes, ".new .n2 ");
    EXPECT_STREQ(r->helper, "");
    EXPECT_STREQ(r->service, "");
    EXPECT_EQ(Hash_Count(App.file_types), 7);

    // The table key is exact.
    EXPECT_EQ(FileType_Find("TEXT/HTML"), nullptr);
    EXPECT_EQ(FileType_Add(nullptr, "x", nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST_F(FileTypeTest, FindAtomOfUnknownOrMissingAtoms) {
    EXPECT_EQ(FileType_FindAtom(Atom_Get("image/gif")), FileType_Find("image/gif"));
    EXPECT_EQ(FileType_FindAtom(Atom_Get("video/unknown")), nullptr);
    EXPECT_EQ(FileType_FindAtom(0), nullptr);
    // A number for which no atom was made must give null as well, not a crash.
    EXPECT_EQ(FileType_FindAtom(0x7fffffff), nullptr);
}

TEST_F(FileTypeTest, NoMemoryLeavesTheTypeOut) {
    int32_t live = Mem_LiveCount();
    Mem_FailAfter(1, true);
    EXPECT_EQ(
        FileType_Add("application/x-oom", nullptr, ".oom", nullptr, nullptr, nullptr, nullptr),
        nullptr);
    Mem_FailAfter(0);
    EXPECT_EQ(Mem_LiveCount(), live);
    EXPECT_EQ(FileType_Find("application/x-oom"), nullptr);
    // The failed type must not be reachable by its suffix either, which would betray a half-made
    // record in the table.
    EXPECT_EQ(FileType_FindBySuffix("oom"), nullptr);
    EXPECT_EQ(Hash_Count(App.file_types), 6);
}

TEST_F(FileTypeTest, FreeAllReleasesEveryBlock) {
    // Drops the table made by SetUp, so that the count below is taken without one.
    FileType_FreeAll();
    // Made before the count, because the atom outlives FileType_FreeAll and would otherwise look
    // like a leak.
    Atom_Get("application/x-one");  // atoms live in their own table
    int32_t live = Mem_LiveCount();
    FileType_InitDefaults();
    FileType_Add("application/x-one", "One", ".one", "binary", "one %s", nullptr, nullptr);
    FileType_FreeAll();
    EXPECT_EQ(App.file_types, nullptr);
    EXPECT_EQ(Mem_LiveCount(), live);
    // Lookups must also work while there is no table at all.
    EXPECT_EQ(FileType_Find("text/html"), nullptr);
    FileType_FreeAll();  // a second time is harmless
}

// A built-in viewer that records its call, in place of the real plain-text stream.
Stream* TextViewer(WindowContext* w, Request* r, void* extra, Atom type, Atom format,
                   Stream* sink) {
    return presentdoubles::Record("TextViewer", w, r, extra, type, format, sink);
}

// The dispatcher decides in a fixed order: a service yields no stream, then a helper gets a file
// writer, then the built-in converter runs, and what is left is offered for saving. A type without
// a record is offered for saving too.
TEST_F(FileTypeTest, DispatchOrder) {
    FileType_Add("application/x-service", nullptr, nullptr, nullptr, nullptr, nullptr, "svc");
    FileType_Add("text/plain", nullptr, nullptr, nullptr, nullptr, TextViewer, nullptr);
    // HTML keeps its built-in converter and gains a helper, so both choices are open and the order
    // decides.
    FileType_Add("text/html", nullptr, nullptr, nullptr, "browser2 %s", nullptr, nullptr);
    FileType_Add("application/x-plain", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    struct Case {
        const char* type;
        const char* converter;  // null: no stream, nothing called
        int32_t view_mode;      // -1: no record
    } cases[] = {
        {"video/unknown", "FileWriter_NewAsk", -1},
        {"application/x-service", nullptr, 0},
        {"text/html", "FileWriter_NewForHelper", VIEW_HELPER},  // the helper beats the viewer
        {"text/plain", "TextViewer", VIEW_BUILTIN},
        {"image/gif", "Viewer_Present", VIEW_BUILTIN},
        {"audio/basic", "FileWriter_NewAsk", VIEW_ASKED},
        {"application/x-plain", "FileWriter_NewAsk", VIEW_ASKED},
    };
    // An address to compare with; no window stands behind it.
    WindowContext* window = (WindowContext*)0x1000;
    // Two separate sinks, so that the test can tell which of them reached the converter.
    Stream own_sink = {}, other_sink = {};
    Request request = {};
    request.sink = &own_sink;
    int extra = 0;
    Atom format = Atom_Get("www/present");
    for (const Case& c : cases) {
        // Clears the log for each case, so that exactly one call is expected below and calls[0]
        // belongs to this type.
        presentdoubles::Reset();
        Atom type = Atom_Get(c.type);
        Stream* s = FileType_Dispatch(window, &request, &extra, type, format, &other_sink);
        if (!c.converter) {
            EXPECT_EQ(s, nullptr);
            EXPECT_TRUE(presentdoubles::calls.empty());
            continue;
        }
        EXPECT_EQ(s, presentdoubles::StreamOf(c.converter)) << c.type;
        ASSERT_EQ(presentdoubles::calls.size(), 1u) << c.type;
        const PresentCall& call = presentdoubles::calls[0];
        EXPECT_EQ(call.window, window);
        EXPECT_EQ(call.request, &request);
        EXPECT_EQ(call.extra, &extra);
        EXPECT_EQ(call.type, type);
        EXPECT_EQ(call.format, format);
        // Writers get the sink they were given; viewers the Request's own.
        bool viewer = c.view_mode == VIEW_BUILTIN;
        EXPECT_EQ(call.sink, viewer ? &own_sink : &other_sink) << c.type;
        // A type without a record must be left out here, since the lookup would return null.
        if (c.view_mode >= 0) {
            EXPECT_EQ(FileType_Find(c.type)->view_mode, c.view_mode) << c.type;
        }
    }
}

}  // namespace

// Header and footer macros against a fixed clock, and where pages end.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "browser/core/document.h"
#include "browser/core/mem.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/print.h"
#include "platform/syscalls/syscalls.h"
#include "print_clock.h"

namespace {

// Checks how header and footer macros expand, then how a document's rows are divided into pages.
// The expansion takes the clock and page numbers from global state rather than from its arguments,
// so the macro test sets these first and resets them at the end. The paging tests build small
// documents from lists of rows, then check the height of a single band and the number of pages for
// a whole document.
TEST(PrintMacros, ExpandWithTheClockAndPageCounts) {
    Sys.time = FifthOfJanuary;
    Print_SetCurrentPage(2);
    Print_SetPageCount(5);
    Document doc = {};
    char url[] = "http://host/page.html";
    doc.url = url;
    WindowContext window = {};
    window.current = &doc;
    struct Case {
        const char* text;
        const char* expanded;
    } cases[] = {{"Page &p of &P", "Page 2 of 5"},
                 {"&d", "Jan  5 1996"},
                 {"&D", " 5 Jan 1996"},
                 {"&t", "03:07 PM"},
                 {"&T", "15:07"},
                 {"a&&b", "a&b"},
                 {"&x&Y", "&x&Y"},
                 {"end&", "end&"},
                 {"&u", "http://host/page.html"},
                 {"[&U]", "[http://host/page.html]"},
                 {"&w", ""},  // no frame
                 {"", ""}};
    for (const Case& c : cases)
        EXPECT_STREQ(Print_ExpandMacros(&window, c.text), c.expanded) << c.text;
    window.current = nullptr;
    EXPECT_STREQ(Print_ExpandMacros(&window, "<&u>"), "<>");
    // The expansion is cut at 512 characters.
    const std::string many(300, 'u');
    std::string text;
    // Each pair expands to the 21-character URL, so 300 of them would give 6300 characters, far
    // past the cut.
    for (char c : many) text += std::string("&") + c;
    doc.url = url;
    // The document must be current again, or every &u would expand to nothing and the cut would
    // not be reached.
    window.current = &doc;
    EXPECT_EQ(strlen(Print_ExpandMacros(&window, text.c_str())), 512u);
    // Sys is shared by the whole program, so the real clock goes back for later tests.
    Sys.time = Sys_Defaults().time;
    Print_SetCurrentPage(0);
    Print_SetPageCount(0);
}

// A copy whose elements stand at the given rows (top, bottom), chained in order.
struct Copy {
    explicit Copy(std::initializer_list<std::pair<int32_t, int32_t>> rows) {
        doc.element_count = (int32_t)rows.size();
        // The extra element keeps the size above zero when there are no rows.
        doc.elements = static_cast<Element*>(Mem_Alloc(sizeof(Element) * (rows.size() + 1)));
        int32_t i = 0;
        for (auto r : rows) {
            doc.elements[i].top = r.first;
            doc.elements[i].bottom = r.second;
            // Links are indexes and -1 ends the chain: three rows get 1, 2 and -1.
            doc.elements[i].next = i + 1 < doc.element_count ? i + 1 : -1;
            ++i;
        }
    }
    ~Copy() { Mem_Free(doc.elements); }
    Document doc = {};
};

TEST(PrintPages, BandsEndBeforeAnElementThatCrossesThePageEnd) {
    // Top margin 100, bottom edge 1100: 1000 rows a page.
    struct Case {
        const char* what;
        std::pair<int32_t, int32_t> element;
        int32_t band;
    } cases[] = {{"crossing the end moves the end up to it", {900, 1100}, 900},
                 {"ending exactly at the end stays", {900, 1000}, 1000},
                 {"beginning exactly at the end goes on", {1000, 1100}, 1000},
                 {"taller than a page is cut", {0, 2500}, 1000}};
    for (const Case& c : cases) {
        // The short first row puts the element under test second in the chain.
        Copy copy({{0, 20}, c.element});
        int32_t limit = 0;
        EXPECT_EQ(Print_Band(&copy.doc, 100, 100, 1100, &limit), c.band) << c.what;
        // The limit is the band's end with the top margin added: a band of 900 gives 1000.
        EXPECT_EQ(limit, 100 + c.band) << c.what;
    }
}

TEST(PrintPages, PagesAreCountedByBands) {
    Copy empty({});
    EXPECT_EQ(Print_CountPages(&empty.doc, 0, 100, 1100), 1) << "an empty document prints a page";
    Copy shortDoc({{0, 300}});
    EXPECT_EQ(Print_CountPages(&shortDoc.doc, 300, 100, 1100), 1);
    // Rows of 300: the fourth row crosses the first page end, so page 1 takes three rows.
    Copy rows(
        {{0, 300}, {300, 600}, {600, 900}, {900, 1200}, {1200, 1500}, {1500, 1800}, {1800, 2100}});
    EXPECT_EQ(Print_Band(&rows.doc, 100, 100, 1100, nullptr), 900);
    // The pages cover rows 0 to 900, 900 to 1800 and 1800 to 2100, as the last row would cross
    // 1900.
    EXPECT_EQ(Print_CountPages(&rows.doc, 2100, 100, 1100), 3);
    Copy tall({{0, 2500}});
    // One element taller than a page is cut at 1000 and 2000, leaving 500 rows for the third page.
    EXPECT_EQ(Print_CountPages(&tall.doc, 2500, 100, 1100), 3);
}

}  // namespace

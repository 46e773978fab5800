// Tests of finding text in a document.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/core/document.h"
#include "browser/core/find.h"
#include "browser/core/mem.h"
#include "browser/core/pool.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/services.h"
#include "support/doc_doubles.h"
#include "support/doubles.h"

namespace {

// A Document built from pieces: text runs, "|" for a break (a non-text element), and "*x" for a
// highlighted run x.
class FindTest : public ::testing::Test {
  protected:
    // Zeroing the document would leave element 0 as the selection start, so both selection
    // elements are set to -1, which stands for no selection and lets the first search begin at the
    // top.
    void SetUp() override {
        App.instance = GetModuleHandleA(nullptr);
        doubles::Reset();
        docdoubles::Reset();
        doc_ = {};
        ASSERT_EQ(Pool_Init(&doc_.pool, nullptr), 0);
        doc_.elements = elements_;
        doc_.sel_start_element = doc_.sel_end_element = -1;
        w_ = {};
        w_.current = &doc_;
    }
    void TearDown() override { Pool_Free(&doc_.pool); }
    // Fills elements_ from slot 0 and chains the pieces in order, the last one with next at -1. A
    // second call overwrites the slots, but the pool keeps growing and the selection stays as it
    // was, so a test that rebuilds resets the selection itself.
    void Build(const std::vector<std::string>& pieces) {
        int32_t n = 0;
        for (const std::string& p : pieces) {
            Element& e = elements_[n];
            e = {};
            if (p == "|") {
                e.kind = ELE_BREAK;
            } else {
                std::string text = p;
                if (text[0] == '*') {
                    e.flags = ELF_HIGHLIGHT;
                    text = text.substr(1);
                }
                e.kind = ELE_TEXT;
                // Taken before the append, while the pool's length is still the place where this
                // run will begin.
                e.text_offset = Pool_Length(&doc_.pool);
                e.text_length = (uint16_t)doc_.pool.methods->append(&doc_.pool, text.c_str(), 0);
            }
            e.next = -1;
            if (n > 0) elements_[n - 1].next = n;
            ++n;
        }
        doc_.element_count = n;
    }
    // The search text and the case flag travel in the window. The position lives in the document's
    // selection, so a repeated call goes on from the last match.
    int Find(const char* text, int match_case = 0) {
        strcpy(w_.find_text, text);
        w_.find_match_case = (int16_t)match_case;
        return Find_Next(&w_);
    }
    std::vector<int32_t> Selection() {
        return {doc_.sel_start_element, doc_.sel_start_offset, doc_.sel_end_element,
                doc_.sel_end_offset};
    }
    Element elements_[32];
    Document doc_;
    WindowContext w_;
};

using Sel = std::vector<int32_t>;

TEST_F(FindTest, WordsAcrossTextElementsButNotAcrossOthers) {
    Build({"hal", "f a word", "|", "ima", "|", "ge"});
    doc_.v_limit = 1000;
    w_.v_pos = 50;
    EXPECT_EQ(Find("half"), 1);
    // The match takes "hal" from element 0 and one letter of element 1, so it ends at offset 1
    // there.
    EXPECT_EQ(Selection(), (Sel{0, 0, 1, 1}));
    EXPECT_EQ(w_.v_pos, 0);  // scrolled to the match's first element
    doc_.sel_start_element = -1;
    EXPECT_EQ(Find("image"), 0);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].text, "The text 'image' was not found.");
}

TEST_F(FindTest, AgainFindsTheNextThenStopsAtTheEnd) {
    Build({"one two one", "|", "one"});
    EXPECT_EQ(Find("one"), 1);
    EXPECT_EQ(Selection(), (Sel{0, 0, 0, 3}));
    EXPECT_EQ(Find("one"), 1);
    // The second "one" covers offsets 8 to 10 of an 11-character run. Its end, 11, is the run's
    // length, so it is stored as offset 0 of element 2, past the break.
    EXPECT_EQ(Selection(), (Sel{0, 8, 2, 0}));  // ends at the element's end: next element, 0
    EXPECT_EQ(Find("one"), 1);
    // The last match ends the document: its end stays on the last element.
    EXPECT_EQ(Selection(), (Sel{2, 0, 2, 3}));
    EXPECT_EQ(Find("one"), 0);  // no wrap to the top
    EXPECT_EQ(Selection(), (Sel{2, 0, 2, 3}));
    EXPECT_EQ(doubles::errors.size(), 1u);
}

TEST_F(FindTest, CaseAndEmptyText) {
    Build({"Hello World"});
    EXPECT_EQ(Find("WORLD"), 1);
    // Without this the case-sensitive search would start after the match just made, and its 0
    // would prove nothing about case.
    doc_.sel_start_element = -1;
    EXPECT_EQ(Find("WORLD", 1), 0);
    EXPECT_EQ(Find(""), 0);
    EXPECT_EQ(doubles::errors.size(), 1u);  // the empty text only beeps
}

TEST_F(FindTest, PartialMatchResumesAtTheNextStretch) {
    // The "ab" that ends the first run is a match in progress when the break comes. It must be
    // dropped there, and the whole of "abc" found in element 2.
    Build({"abab", "|", "abc"});
    EXPECT_EQ(Find("abc"), 1);
    EXPECT_EQ(Selection()[0], 2);
    Build({"no text here"});
    // The slots still hold "no text here", which contains an x, so a result of 0 shows that the
    // element count bounds the search.
    doc_.element_count = 0;
    doc_.sel_start_element = -1;
    EXPECT_EQ(Find("x"), 0);
}

TEST_F(FindTest, NextHighlight) {
    Build({"plain", "*hi", "*gh", "|", "*light"});
    EXPECT_EQ(Find_NextHighlight(&w_, 1), 1);
    // Neighbouring highlighted runs 1 and 2 are selected as one stretch, and the end offset 2 is
    // the length of "gh".
    EXPECT_EQ(Selection(), (Sel{1, 0, 2, 2}));
    EXPECT_EQ(Find_NextHighlight(&w_, 0), 1);
    EXPECT_EQ(Selection(), (Sel{4, 0, 4, 5}));
    EXPECT_EQ(Find_NextHighlight(&w_, 0), 0);
}

}  // namespace

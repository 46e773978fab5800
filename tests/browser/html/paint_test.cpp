// Tests of painting: elements, images, form controls, the selection and its region.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/core/document.h"
#include "browser/core/pool.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/forms.h"
#include "browser/html/layout.h"
#include "browser/html/paint.h"
#include "browser/html/style.h"
#include "browser/html/table.h"
#include "browser/image/image.h"
#include "browser/services.h"
#include "support/paint_doubles.h"
#include "support/records_guard.h"
#include "support/test_font.h"

namespace {

// Paints small documents into a 200 x 120 bitmap in memory and reads the pixels back, to check
// which colour went where and what stayed background. A test builds its page with Add, Line and
// AddFloat, calls Paint and counts pixels in boxes, while image drawing is checked through the
// arguments recorded in paintdoubles::draws. The fixture owns the elements and lines in vectors,
// and Sync hands their addresses to the document, so it must run again after the vectors change.
// Derived fixtures add a ready page to select from, a real window that logs its paints, and form
// controls. The colours differ from one another, so a count tells which rule chose the colour.
const COLORREF kBackground = RGB(250, 240, 230);
const COLORREF kPrefText = RGB(40, 40, 40);
const COLORREF kPrefLink = RGB(0, 0, 255);
const COLORREF kPrefVisited = RGB(0, 128, 128);
const COLORREF kDocText = RGB(120, 0, 0);
const COLORREF kDocLink = RGB(0, 150, 0);
const COLORREF kDocVisited = RGB(150, 0, 150);
const COLORREF kOwn = RGB(200, 120, 0);

// Colours as the formatter stores them from BODY and FONT attributes.
uint32_t PaletteRelative(COLORREF c) { return 0x02000000u | c; }

// The right column and the bottom row lie outside the box, as with a Windows RECT: {10, 20, 110,
// 26} holds 100 x 6 = 600 pixels. The expected counts below rest on this.
struct Box {
    int32_t left, top, right, bottom;
};

class PaintTest : public ::testing::Test {
  protected:
    // The view and the bitmap share this size. At 32 bits a row takes 200 x 4 = 800 bytes without
    // padding, so pixel (x, y) is simply bits_[y * kWidth + x].
    static const int kWidth = 200, kHeight = 120;

    void SetUp() override {
        saved_depth_ = App.display_depth;
        Prefs.text_color = kPrefText;
        Prefs.background_color = kBackground;
        Prefs.anchor_color = kPrefLink;
        Prefs.anchor_color_visited = kPrefVisited;
        Prefs.use_system_colors = 0;
        Prefs.ignore_document_attributes = 0;
        Prefs.anchor_underline = 1;
        // With this depth images are drawn with RGB colours, which ImageDrawCallsByState expects;
        // the test for an eight-bit display sets its own.
        App.display_depth = 32;
        paintdoubles::Reset();

        ASSERT_EQ(Pool_Init(&doc_.pool, "iso-8859-1"), 0);
        sheet_.resolution = 72;
        doc_.style = &sheet_;
        doc_.text_color = kPrefText;
        doc_.link_color = kPrefLink;
        doc_.vlink_color = kPrefVisited;
        // No line is valid until Line adds one, and a page without valid lines paints nothing. An
        // element of -1 at either end stands for no selection.
        doc_.last_valid_line = -1;
        doc_.sel_start_element = doc_.sel_end_element = -1;
        doc_.last_element = -1;
        doc_.base_font_size = 9;  // size 3 is 12 points: 16 pixels at 96 dpi
        doc_.resolution = 96;

        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap_, nullptr);
        bits_ = static_cast<uint32_t*>(bits);
        // The context's first bitmap is kept because TearDown needs it to get this one out of the
        // context again.
        old_bitmap_ = SelectObject(dc_, bitmap_);
        Clear();

        window_.current = &doc_;
        window_.hdc = dc_;
    }

    // The order matters for GDI: a bitmap still selected into a context cannot be deleted, so the
    // old one goes back first. Destroying the parent window takes its child controls with it.
    void TearDown() override {
        for (FloatNode* n : floats_) delete n;
        SelectObject(dc_, old_bitmap_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
        Pool_Free(&doc_.pool);
        for (ImageEntry* image : images_) delete image;
        if (parent_) DestroyWindow(parent_);
        App.display_depth = saved_depth_;
    }

    void Clear() {
        RECT all = {0, 0, kWidth, kHeight};
        HBRUSH brush = CreateSolidBrush(kBackground);
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
        // GDI may hold drawing calls back in a batch. The tests read the bitmap's memory directly,
        // so the batch has to be written out first.
        GdiFlush();
    }

    // Appends an element to the chain; text goes into the pool.
    int32_t Add(int8_t kind, Box box, const char* text = nullptr, uint32_t flags = 0) {
        Element e = {};
        e.kind = kind;
        e.left = box.left;
        e.top = box.top;
        e.right = box.right;
        e.bottom = box.bottom;
        e.flags = flags;
        // No font is chosen yet. FontChosen looks for a change of this value to tell whether the
        // painter reached the element.
        e.font_index = -1;
        e.font_size = 3;
        e.next = -1;
        // The links are worked out before the push, while the size is still the new element's
        // index. For the third element the size is 2: its previous is 1, and element 1 gets 2 as
        // its next. The first element has -1 as its previous.
        e.previous = (int32_t)elements_.size() - 1;
        if (text) {
            // The text will start where the pool ends now, so the length has to be read before the
            // append.
            e.text_offset = Pool_Length(&doc_.pool);
            e.text_length = (uint16_t)doc_.pool.methods->append(&doc_.pool, text, 0);
        }
        if (!elements_.empty()) elements_.back().next = (int32_t)elements_.size();
        elements_.push_back(e);
        Sync();
        return (int32_t)elements_.size() - 1;
    }
    // The reference holds until the next Add, which may move the vector. Tests therefore keep
    // indexes and call this again.
    Element& E(int32_t i) { return elements_[i]; }

    // Adding a line also makes it the last valid one. A test that wants fewer valid lines lowers
    // last_valid_line afterwards, and Sync leaves that value alone.
    void Line(int32_t first, int32_t last, int32_t top, int32_t bottom) {
        lines_.push_back({first, last, top, bottom});
        doc_.last_valid_line = (int32_t)lines_.size() - 1;
        Sync();
    }
    // One line holding every element so far, as tall as the view.
    void OneLine() { Line(0, (int32_t)elements_.size() - 1, 0, kHeight); }

    // The new node goes in front of the list, with the former head as its second member. The
    // vector keeps the nodes so that TearDown can delete them.
    void AddFloat(int32_t element) {
        FloatNode* n = new FloatNode{element, doc_.floats};
        floats_.push_back(n);
        doc_.floats = n;
    }

    ImageEntry* Image(int32_t width, int32_t height, uint16_t flags = 0) {
        ImageEntry* image = new ImageEntry();
        image->width = width;
        image->height = height;
        // The flags default to 0, an image ready to draw. Tests for images that are loading,
        // failed or not loaded pass IMG_ flags here and set the row counts themselves.
        image->flags = flags;
        image->transparent = -1;
        // The buffer has 16 bytes whatever width and height say. It serves as an address to
        // compare with the recorded call and does not hold a whole picture.
        image->bits = image_bits_;
        image->display_info = &image_info_;
        images_.push_back(image);
        return image;
    }

    // Vectors move when they grow, so the document's raw pointers are taken afresh. The last
    // element is the count less one, which gives -1 for an empty page.
    void Sync() {
        doc_.elements = elements_.data();
        doc_.element_count = (int32_t)elements_.size();
        doc_.last_element = doc_.element_count - 1;
        doc_.lines = lines_.data();
        doc_.line_count = (int32_t)lines_.size();
    }

    // Passing 1 for both arguments paints as on paper, with the form controls drawn by hand; the
    // defaults paint as on screen. The bitmap is not cleared here, so a test that paints twice
    // calls Clear when the first picture would disturb the second.
    void Paint(int forms_by_hand = 0, int printing = 0) {
        Sync();
        Paint_DrawElements(&window_, 0, 0, kWidth, kHeight, forms_by_hand, printing);
        GdiFlush();
    }

    // The bitmap keeps red in the third byte and a COLORREF keeps it in the lowest, so the two are
    // swapped. kOwn, RGB(200, 120, 0), lies in memory as 0x00C87800 and comes back as 0x000078C8.
    COLORREF Pixel(int x, int y) const {
        uint32_t p = bits_[y * kWidth + x];
        return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
    }
    // The mask drops the top byte, so a colour made by PaletteRelative matches the plain pixel it
    // paints. The box is not clipped and must lie inside the bitmap.
    int Count(Box b, COLORREF color) const {
        int n = 0;
        for (int y = b.top; y < b.bottom; ++y)
            for (int x = b.left; x < b.right; ++x) n += Pixel(x, y) == (color & 0xFFFFFF);
        return n;
    }
    int CountAll(COLORREF color) const { return Count({0, 0, kWidth, kHeight}, color); }
    // Pixels that are not the background.
    int Ink(Box b) const { return (b.right - b.left) * (b.bottom - b.top) - Count(b, kBackground); }
    // The longest run of the colour in one row of the box.
    int LongestRow(Box b, COLORREF color) const {
        int best = 0;
        for (int y = b.top; y < b.bottom; ++y) {
            // The run starts from 0 in each row, so colour at the end of one row and the start of
            // the next does not add up. An underline shows as one long run, glyph strokes as short
            // ones.
            int run = 0;
            for (int x = b.left; x < b.right; ++x) {
                run = Pixel(x, y) == (color & 0xFFFFFF) ? run + 1 : 0;
                if (run > best) best = run;
            }
        }
        return best;
    }
    // Measures with a screen context, so the font selected into dc_ is not disturbed. The borrowed
    // context gets its own font back before it is released.
    static int TextWidth(HFONT font, const char* text) {
        HDC screen = GetDC(nullptr);
        HGDIOBJ old = SelectObject(screen, font);
        SIZE size = {};
        GetTextExtentPoint32A(screen, text, (int)strlen(text), &size);
        SelectObject(screen, old);
        ReleaseDC(nullptr, screen);
        return size.cx;
    }
    // The element's font was asked for, which happens when it is drawn.
    bool FontChosen(int32_t i) const { return elements_[i].font_index >= 0; }
    HFONT FontOf(int32_t i) {
        FontCacheEntry* font = Font_ForElement(&doc_, &elements_[i]);
        return font ? font->font : nullptr;
    }

    // Form controls live in a hidden parent window.
    HWND Control(const char* cls, DWORD style, const char* text, int height = 24) {
        // The parent is made for the first control and shared by the later ones. Tests need not
        // destroy their controls, because they go with the parent in TearDown.
        if (!parent_)
            parent_ = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        return CreateWindowExA(0, cls, text, WS_CHILD | style, 0, 0, 150, height, parent_, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
    }

    Document doc_ = {};
    WindowContext window_ = {};
    StyleSheet sheet_ = {};
    std::vector<Element> elements_;
    std::vector<LineRecord> lines_;
    std::vector<FloatNode*> floats_;
    std::vector<ImageEntry*> images_;
    uint8_t image_bits_[16] = {};
    BITMAPINFO image_info_ = {};
    RecordsGuard records_;  // App and Prefs put back after the test
    int16_t saved_depth_ = 0;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    uint32_t* bits_ = nullptr;
    HWND parent_ = nullptr;
};

// ---- Text colours ----

struct ColorCase {
    const char* name;
    uint32_t element_flags;
    uint32_t doc_flags;
    int16_t ignore_document, use_system;
    COLORREF expected;  // 0xFFFFFFFF: the system window-text colour
};

// The order is the element's own colour, then the link colours, then TEXT, then the system colour,
// then the preference. A document colour needs both its DOCF_ flag and attributes that are not
// ignored. VLINK and LINK do not stand in for each other: a visited link on a page with LINK alone
// takes the visited preference.
TEST_F(PaintTest, TextColourFollowsItsPrecedence) {
    // RGB leaves the top byte zero, so this value cannot be mistaken for one of the colours in the
    // table.
    const COLORREF kSystem = 0xFFFFFFFF;
    const uint32_t all = DOCF_TEXT | DOCF_LINK | DOCF_VLINK;
    const ColorCase cases[] = {
        {"own colour beats a link", ELF_COLOR | ELF_LINK | ELF_VISITED, all, 0, 0, kOwn},
        {"own colour beats ignored attributes", ELF_COLOR, all, 1, 1, kOwn},
        {"visited link, VLINK given", ELF_LINK | ELF_VISITED, DOCF_VLINK, 0, 0, kDocVisited},
        {"visited link, only LINK given", ELF_LINK | ELF_VISITED, DOCF_LINK, 0, 0, kPrefVisited},
        {"visited link, VLINK ignored", ELF_LINK | ELF_VISITED, all, 1, 0, kPrefVisited},
        {"link, LINK given", ELF_LINK, DOCF_LINK, 0, 0, kDocLink},
        {"link, LINK ignored", ELF_LINK, all, 1, 0, kPrefLink},
        {"link keeps its colour with system colours", ELF_LINK, 0, 0, 1, kPrefLink},
        {"visited flag alone is not a link", ELF_VISITED, 0, 0, 0, kPrefText},
        {"plain, TEXT given", 0, DOCF_TEXT, 0, 1, kDocText},
        {"plain, TEXT ignored, system colours", 0, all, 1, 1, kSystem},
        {"plain, no TEXT, system colours", 0, DOCF_LINK, 0, 1, kSystem},
        {"plain, nothing given", 0, 0, 0, 0, kPrefText},
    };
    doc_.text_color = kDocText;
    doc_.link_color = kDocLink;
    doc_.vlink_color = kDocVisited;
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.name);
        Element e = {};
        e.kind = ELE_TEXT;
        e.flags = c.element_flags;
        e.color = kOwn;
        doc_.flags = c.doc_flags;
        Prefs.ignore_document_attributes = c.ignore_document;
        Prefs.use_system_colors = c.use_system;
        // No case expects this colour, so a call that left the context's colour alone would fail.
        SetTextColor(dc_, RGB(1, 2, 3));
        Paint_SetTextColor(dc_, &e, &doc_);
        COLORREF expected = c.expected == kSystem ? GetSysColor(COLOR_WINDOWTEXT) : c.expected;
        EXPECT_EQ(GetTextColor(dc_), expected);
    }
}

TEST_F(PaintTest, TextRunsAreDrawnInTheirColoursWithLinksUnderlined) {
    doc_.flags = DOCF_TEXT | DOCF_VLINK;  // no LINK: unvisited links take the preference
    doc_.text_color = PaletteRelative(kDocText);
    doc_.vlink_color = PaletteRelative(kDocVisited);
    int32_t plain = Add(ELE_TEXT, {5, 5, 70, 25}, "Plain");
    int32_t link = Add(ELE_TEXT, {5, 35, 70, 55}, "Link", ELF_LINK);
    int32_t seen = Add(ELE_TEXT, {5, 65, 70, 85}, "Seen", ELF_LINK | ELF_VISITED);
    int32_t own = Add(ELE_TEXT, {5, 95, 70, 115}, "Own", ELF_COLOR);
    E(own).color = PaletteRelative(kOwn);
    OneLine();
    Paint();

    struct {
        int32_t element;
        COLORREF color;
    } expect[] = {{plain, kDocText}, {link, kPrefLink}, {seen, kDocVisited}, {own, kOwn}};
    for (auto& x : expect) {
        Box b = {E(x.element).left, E(x.element).top, E(x.element).right, E(x.element).bottom};
        EXPECT_GT(Count(b, x.color), 10) << "element " << x.element;
        // Both counts being equal means that no other colour appears in the box. Smoothed glyph
        // edges would bring in blends and break this.
        EXPECT_EQ(Ink(b), Count(b, x.color)) << "element " << x.element;
    }
    // The links' fonts are underlined: one row spans the whole run.
    EXPECT_GE(LongestRow({5, 35, 70, 55}, kPrefLink), TextWidth(FontOf(link), "Link") - 1);
    EXPECT_GE(LongestRow({5, 65, 70, 85}, kDocVisited), TextWidth(FontOf(seen), "Seen") - 1);
    // Half the width is the limit for text without an underline: the strokes of its letters do not
    // make a row that long.
    EXPECT_LT(LongestRow({5, 5, 70, 25}, kDocText), TextWidth(FontOf(plain), "Plain") / 2);

    // The context's own state comes back.
    EXPECT_EQ(GetBkMode(dc_), OPAQUE);
    EXPECT_EQ(GetTextAlign(dc_), (UINT)(TA_LEFT | TA_TOP | TA_NOUPDATECP));
}

TEST_F(PaintTest, TextIsPlacedByTheScrollOrigin) {
    Add(ELE_TEXT, {1005, 2010, 1070, 2030}, "Moved");
    Line(0, 0, 2000, 2040);
    // Window positions are page positions less the scroll origin: 1005 - 1000 = 5 and 2010 - 2000
    // = 10, so the text belongs at {5, 10, 70, 30}. The two checks for ink cover the space above
    // and to the left of it.
    window_.h_pos = 1000;
    window_.v_pos = 2000;
    Paint();
    EXPECT_GT(Count({5, 10, 70, 30}, kPrefText), 10);
    EXPECT_EQ(Ink({0, 0, kWidth, 10}), 0);
    EXPECT_EQ(Ink({0, 0, 5, kHeight}), 0);
}

// ---- Rules ----

TEST_F(PaintTest, ShadedRuleIsEtchedInTheButtonColours) {
    E(Add(ELE_HR, {10, 20, 110, 26})).rule_size = 6;  // a full-width rule filling its box
    OneLine();
    Paint();
    COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
    EXPECT_EQ(Count({10, 20, 110, 21}, shadow), 100);  // top
    EXPECT_EQ(Count({10, 20, 11, 26}, shadow), 6);     // left
    // The corners belong to the shadow lines. The light right edge loses row 20 to the top line
    // and keeps 5 of 6 rows; the bottom edge loses column 10 to the left line and keeps 99 of 100
    // pixels.
    EXPECT_EQ(Count({109, 21, 110, 26}, light), 5);    // right
    EXPECT_EQ(Count({11, 25, 110, 26}, light), 99);    // bottom
    EXPECT_EQ(Ink({11, 21, 109, 25}), 0);              // the inside is left alone
    EXPECT_EQ(Ink({0, 0, kWidth, 20}) + Ink({0, 26, kWidth, kHeight}), 0);
}

TEST_F(PaintTest, NoshadeRuleIsFilledInTheTextColour) {
    struct {
        const char* name;
        uint32_t doc_flags;
        int16_t ignore, use_system;
        COLORREF expected;  // 0xFFFFFFFF: system window text
    } cases[] = {
        {"TEXT given", DOCF_TEXT, 0, 1, kDocText},
        {"TEXT ignored, system colours", DOCF_TEXT, 1, 1, 0xFFFFFFFF},
        {"no TEXT, system colours", 0, 0, 1, 0xFFFFFFFF},
        {"no TEXT", 0, 0, 0, kPrefText},
    };
    E(Add(ELE_HR, {10, 20, 110, 26}, nullptr, ELF_HR_NOSHADE)).rule_size = 6;
    OneLine();
    doc_.text_color = PaletteRelative(kDocText);
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clear();
        doc_.flags = c.doc_flags;
        Prefs.ignore_document_attributes = c.ignore;
        Prefs.use_system_colors = c.use_system;
        Paint();
        COLORREF expected = c.expected == 0xFFFFFFFF ? GetSysColor(COLOR_WINDOWTEXT) : c.expected;
        // The box holds 100 x 6 = 600 pixels. Finding 600 in the expected colour and 600 pixels of
        // ink in the whole view shows that the rule is full and that nothing lies outside it.
        EXPECT_EQ(Count({10, 20, 110, 26}, expected), 600);
        EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 600);
    }
}

// ---- Images ----

TEST_F(PaintTest, NotLoadedImageShowsItsAltTextInAFrame) {
    int32_t i = Add(ELE_IMAGE, {20, 20, 120, 80}, "alt");
    E(i).image = Image(96, 56, IMG_NOT_LOADED);
    E(i).border = 3;  // a BORDER on an image that is no link frames only its placeholder
    OneLine();
    Paint();
    // The frame lies inside the box, 3 pixels wide: each side is 3 x 60 = 180 pixels, top and
    // bottom are 100 x 3 = 300. The corners are counted in both directions.
    EXPECT_EQ(Count({20, 20, 23, 80}, kPrefText), 180);    // left
    EXPECT_EQ(Count({117, 20, 120, 80}, kPrefText), 180);  // right
    EXPECT_EQ(Count({20, 20, 120, 23}, kPrefText), 300);   // top
    EXPECT_EQ(Count({20, 77, 120, 80}, kPrefText), 300);   // bottom
    // The ALT text starts two border widths in, in the element's text colour.
    EXPECT_GT(Count({26, 26, 60, 50}, kPrefText), 10);
    // The columns between the frame and the text stay background, which shows that the text is set
    // in by a second border width.
    EXPECT_EQ(Ink({23, 23, 26, 77}), 0);
    EXPECT_EQ(CountAll(RGB(255, 0, 0)), 0);
    EXPECT_TRUE(paintdoubles::draws.empty());
}

TEST_F(PaintTest, FailedImageGetsARedCross) {
    int32_t i = Add(ELE_IMAGE, {20, 20, 120, 80}, "x");
    E(i).image = Image(0, 0, IMG_FAILED);
    E(i).border = 0;
    OneLine();
    Paint();
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_EQ(Pixel(21, 21), red);  // both diagonals start one pixel inside the box
    EXPECT_EQ(Pixel(119, 21), red);
    // Each diagonal crosses about 98 columns, so a line one pixel thick gives about 98 pixels.
    // More than 150 therefore needs both.
    EXPECT_GT(CountAll(red), 150);
    EXPECT_EQ(Count({0, 0, kWidth, 21}, red) + Count({0, 80, kWidth, kHeight}, red), 0);
}

// Without text there is nothing to show for the image: neither the red cross nor a frame appears,
// although the border is 2.
TEST_F(PaintTest, FailedImageWithoutAltTextDrawsNothing) {
    int32_t i = Add(ELE_IMAGE, {20, 20, 120, 80});
    E(i).image = Image(0, 0, IMG_FAILED);
    E(i).border = 2;
    OneLine();
    Paint();
    EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 0);
}

// Ignoring the document's attributes changes the link text but not the frames of linked images. On
// the same page the text takes the preference colour while the frames keep LINK and VLINK.
TEST_F(PaintTest, LinkedImageBorderKeepsThePageColourWhenAttributesAreIgnored) {
    Prefs.ignore_document_attributes = 1;
    doc_.flags = DOCF_LINK | DOCF_VLINK;
    doc_.link_color = PaletteRelative(kDocLink);
    doc_.vlink_color = PaletteRelative(kDocVisited);
    int32_t image = Add(ELE_IMAGE, {10, 10, 60, 60}, nullptr, ELF_LINK);
    E(image).border = 2;
    E(image).image = Image(46, 46);
    int32_t text = Add(ELE_TEXT, {70, 10, 150, 30}, "Link", ELF_LINK);
    int32_t seen = Add(ELE_IMAGE, {10, 65, 60, 115}, nullptr, ELF_LINK | ELF_VISITED);
    E(seen).border = 2;
    E(seen).image = Image(46, 46);
    OneLine();
    Paint();
    // The border is the ring between the 50 x 50 box and the 46 x 46 image inside it: 2500 - 2116
    // = 384 pixels. The image's own area must not hold the link colour.
    EXPECT_EQ(Count({10, 10, 60, 60}, kDocLink), 50 * 50 - 46 * 46);
    EXPECT_EQ(Count({10, 65, 60, 115}, kDocVisited), 50 * 50 - 46 * 46);
    Box t = {E(text).left, E(text).top, E(text).right, E(text).bottom};
    EXPECT_GT(Count(t, kPrefLink), 10);
    EXPECT_EQ(Count(t, kDocLink), 0);
    ASSERT_EQ(paintdoubles::draws.size(), 2u);
    EXPECT_EQ(paintdoubles::draws[0].border, 2);
}

TEST_F(PaintTest, ImageDrawCallsByState) {
    struct Case {
        const char* name;
        uint32_t flags;  // element
        uint8_t border;
        int32_t width, height;  // decoded
        uint16_t image_flags;
        // The ready rows limit the drawing only in a first pass. With 7 rows ready the partly
        // decoded first pass draws 7 rows, while the later pass, also with 7, draws all 50.
        int16_t first_pass;
        int32_t rows_ready;
        int printing;
        int32_t resolution;
        // expected: -1 no call
        int stretch;
        // For a plain draw these are the four edges. For a stretched one the last two are width
        // and height: the box {20, 30, 120, 80} becomes {20, 30, 100, 50}.
        Box dest;
        // Source rows are counted from the bottom of the picture. With 10 of 46 rows ready the
        // source starts at 46 - 10 = 36, and the destination ends at 30 + 10 + 2 x 2 = 44, because
        // it includes both borders.
        int32_t border_out, source_y, source_height;
    };
    // On paper a border given in 72nds of an inch is scaled to the printer: 2 x 300 / 72 is 8 in
    // whole pixels. The linked image printed at 300 dpi thus starts at 20 + 8 = 28 and 30 + 8 =
    // 38, and measures 100 - 16 = 84 by 50 - 16 = 34.
    const Case cases[] = {
        {"whole image, BORDER of an unlinked image ignored",
         0,
         5,
         100,
         50,
         0,
         0,
         0,
         0,
         72,
         0,
         {20, 30, 120, 80},
         0,
         0,
         50},
        {"linked image inside its border",
         ELF_LINK,
         2,
         96,
         46,
         0,
         0,
         0,
         0,
         72,
         0,
         {20, 30, 120, 80},
         2,
         0,
         46},
        {"USEMAP frames like a link",
         ELF_USEMAP,
         2,
         96,
         46,
         0,
         0,
         0,
         0,
         72,
         0,
         {20, 30, 120, 80},
         2,
         0,
         46},
        {"linked image with BORDER=0",
         ELF_LINK,
         0,
         100,
         50,
         0,
         0,
         0,
         0,
         72,
         0,
         {20, 30, 120, 80},
         0,
         0,
         50},
        {"first pass: only the rows ready",
         ELF_LINK,
         2,
         96,
         46,
         IMG_FETCHING,
         1,
         10,
         0,
         72,
         0,
         {20, 30, 120, 44},
         2,
         36,
         10},
        {"partly decoded first pass",
         0,
         0,
         100,
         50,
         IMG_PARTIAL,
         1,
         7,
         0,
         72,
         0,
         {20, 30, 120, 37},
         0,
         43,
         7},
        {"later pass: the whole image",
         0,
         0,
         100,
         50,
         IMG_FETCHING,
         0,
         7,
         0,
         72,
         0,
         {20, 30, 120, 80},
         0,
         0,
         50},
        {"size differs on screen: placeholder", 0, 0, 90, 50, 0, 0, 0, 0, 72, -1, {}, 0, 0, 0},
        {"size differs on paper: stretched",
         0,
         0,
         90,
         40,
         0,
         0,
         0,
         1,
         72,
         1,
         {20, 30, 100, 50},
         0,
         0,
         40},
        {"linked, printed at 300 dpi",
         ELF_LINK,
         2,
         30,
         30,
         0,
         0,
         0,
         1,
         300,
         1,
         {28, 38, 84, 34},
         0,
         0,
         30},
        {"not loaded, printing", 0, 0, 100, 50, IMG_NOT_LOADED, 0, 0, 1, 72, -1, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        elements_.clear();
        lines_.clear();
        paintdoubles::Reset();
        sheet_.resolution = c.resolution;
        int32_t i = Add(ELE_IMAGE, {20, 30, 120, 80}, "alt", c.flags);
        E(i).border = c.border;
        ImageEntry* image = Image(c.width, c.height, c.image_flags);
        image->first_pass = c.first_pass;
        image->rows_ready = c.rows_ready;
        // A value other than the default of Image, to show that the draw call receives the image's
        // own.
        image->transparent = 7;
        E(i).image = image;
        OneLine();
        Paint(c.printing, c.printing);
        // The case ends here because there is no recorded call for the checks below to read.
        if (c.stretch < 0) {
            EXPECT_TRUE(paintdoubles::draws.empty());
            continue;
        }
        ASSERT_EQ(paintdoubles::draws.size(), 1u);
        const paintdoubles::DrawCall& d = paintdoubles::draws[0];
        EXPECT_EQ(d.stretch, c.stretch == 1);
        EXPECT_EQ(d.left, c.dest.left);
        EXPECT_EQ(d.top, c.dest.top);
        EXPECT_EQ(d.right, c.dest.right);
        EXPECT_EQ(d.bottom, c.dest.bottom);
        EXPECT_EQ(d.source_x, 0);
        EXPECT_EQ(d.source_y, c.source_y);
        EXPECT_EQ(d.source_width, c.width);
        EXPECT_EQ(d.source_height, c.source_height);
        if (c.stretch == 1) {
            EXPECT_EQ(d.entry, image);
        } else {
            EXPECT_EQ(d.window, &window_);
            EXPECT_EQ(d.border, c.border_out);
            EXPECT_EQ(d.bits, image_bits_);
            EXPECT_EQ(d.info, &image_info_);
            EXPECT_EQ(d.rop, (DWORD)SRCCOPY);
            EXPECT_EQ(d.color_use, (UINT)DIB_RGB_COLORS);
            EXPECT_EQ(d.transparent, 7);
        }
    }
}

TEST_F(PaintTest, ImageIsNotDrawnWithoutItsPartsOrWhenDocked) {
    struct {
        const char* name;
        bool bits, info, entry;
        uint8_t align;
    } cases[] = {
        {"no bits", false, true, true, 0},
        {"no header", true, false, true, 0},
        {"no entry", true, true, false, 0},
        {"docked", true, true, true, ALIGN_DOCK_TOP},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        elements_.clear();
        lines_.clear();
        paintdoubles::Reset();
        Clear();
        int32_t i = Add(ELE_IMAGE, {20, 30, 120, 80}, "alt", ELF_LINK);
        E(i).border = 2;
        E(i).align = c.align;
        // 96 x 46 plus a border of 2 on each side fills the 100 x 50 box exactly, so a wrong size
        // cannot be what stops the drawing. The ink check shows that the link's border stays away
        // as well.
        ImageEntry* image = Image(96, 46);
        if (!c.bits) image->bits = nullptr;
        if (!c.info) image->display_info = nullptr;
        if (c.entry) E(i).image = image;
        OneLine();
        Paint();
        EXPECT_TRUE(paintdoubles::draws.empty());
        EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 0);
    }
}

TEST_F(PaintTest, EightBitDisplayDrawsWithPaletteIndices) {
    App.display_depth = 8;
    int32_t i = Add(ELE_IMAGE, {20, 30, 120, 80});
    E(i).image = Image(100, 50);
    OneLine();
    Paint();
    ASSERT_EQ(paintdoubles::draws.size(), 1u);
    EXPECT_EQ(paintdoubles::draws[0].color_use, (UINT)DIB_PAL_COLORS);
}

TEST_F(PaintTest, ProgressiveBandsDrawOnlyTheNewRows) {
    struct Case {
        const char* name;
        // The band runs from rows_drawn to rows_ready as long as pass and pass_drawn agree. From
        // 10 to 25 it covers 30 + 10 = 40 to 30 + 25 = 55, taken from source row 50 - 25 = 25 with
        // height 15.
        int32_t rows_drawn, rows_ready, pass, pass_drawn;
        int16_t first_pass;
        uint32_t flags;
        // up to two calls: destination top and bottom, source y and height
        int calls;
        // When the pass has changed, two bands are due. With 40 rows drawn in pass 1 and 12 ready
        // in pass 2, the rest of the old pass comes first, rows 40 to 50 at 70 to 80, then the new
        // rows 0 to 12 at 30 to 42.
        int32_t top[2], bottom[2], source_y[2], source_height[2];
    };
    // The image is 100 x 50 in the box {20, 30, 120, 80} (with ELF_LINK: box {20, 30, 124, 84}).
    const Case cases[] = {
        {"first pass band", 10, 25, 1, 1, 1, 0, 1, {40}, {55}, {25}, {15}},
        {"nothing new", 25, 25, 1, 1, 1, 0, 0, {}, {}, {}, {}},
        {"new pass repaints the rest first",
         40,
         12,
         2,
         1,
         0,
         0,
         2,
         {70, 30},
         {80, 42},
         {0, 38},
         {10, 12}},
        {"same pass later", 12, 20, 2, 2, 0, 0, 1, {42}, {50}, {30}, {8}},
        {"linked band grows by the border", 0, 10, 1, 1, 1, ELF_LINK, 1, {30}, {44}, {40}, {10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        elements_.clear();
        paintdoubles::Reset();
        // The linked box is 4 pixels wider and taller, for a border of 2 on both sides. The image
        // inside is 100 x 50 in both kinds of case.
        bool linked = c.flags & ELF_LINK;
        int32_t i =
            Add(ELE_IMAGE, {20, 30, linked ? 124 : 120, linked ? 84 : 80}, nullptr, c.flags);
        E(i).border = 2;
        ImageEntry* image = Image(100, 50, IMG_FETCHING);
        image->rows_drawn = c.rows_drawn;
        image->rows_ready = c.rows_ready;
        image->pass = c.pass;
        image->pass_drawn = c.pass_drawn;
        image->first_pass = c.first_pass;
        E(i).image = image;
        Paint_DrawImage(&window_, i);
        ASSERT_EQ((int)paintdoubles::draws.size(), c.calls);
        for (int k = 0; k < c.calls; ++k) {
            const paintdoubles::DrawCall& d = paintdoubles::draws[k];
            EXPECT_EQ(d.top, c.top[k]) << k;
            EXPECT_EQ(d.bottom, c.bottom[k]) << k;
            EXPECT_EQ(d.source_y, c.source_y[k]) << k;
            EXPECT_EQ(d.source_height, c.source_height[k]) << k;
            EXPECT_EQ(d.border, linked ? 2 : 0) << k;
            EXPECT_EQ(d.left, 20);
            EXPECT_EQ(d.source_width, 100);
        }
    }
    // Only decoded, undocked images of kind 2 take bands.
    paintdoubles::Reset();
    // The element left from the last case still has its image, so its kind alone must stop the
    // drawing. Index 99 lies past the end of the elements and must be turned away before it is
    // used.
    E(0).kind = ELE_IMAGE_INPUT;
    Paint_DrawImage(&window_, 0);
    Paint_DrawImage(&window_, 99);
    EXPECT_TRUE(paintdoubles::draws.empty());
}

// ---- Floats, tables, line range ----

TEST_F(PaintTest, FloatsAreDrawnOverTheFlow) {
    paintdoubles::image_fill = RGB(0, 200, 0);
    int32_t f = Add(ELE_IMAGE, {10, 10, 60, 60});
    E(f).align = ALIGN_LEFT;
    E(f).image = Image(50, 50);
    // Text that runs over the float's box.
    Add(ELE_TEXT, {10, 20, 150, 40}, "MMMMMMMMMMMM");
    OneLine();
    // The image is on the line as well as in the float list, so it is painted before the text and
    // again after it. Without the second time the letters would show through and fewer than 50 x
    // 50 = 2500 pixels would be filled.
    AddFloat(f);
    window_.v_pos = 0;
    Paint();
    EXPECT_EQ(Count({10, 10, 60, 60}, RGB(0, 200, 0)), 2500);
    EXPECT_GT(Count({60, 20, 150, 40}, kPrefText), 10);
    ASSERT_EQ(paintdoubles::draws.size(), 2u);  // in the flow, then again as a float
}

TEST_F(PaintTest, FirstVisibleElementIsTheFirstOneDrawn) {
    Add(ELE_TEXT, {10, 1000, 50, 1020}, "a");
    Add(ELE_TEXT, {10, 1030, 50, 1050}, "b");
    Add(ELE_TEXT, {10, 1060, 50, 1080}, "c");
    Line(0, 0, 1000, 1020);
    Line(1, 1, 1030, 1050);
    Line(2, 2, 1060, 1080);
    // The view shows page rows 1025 to 1145. The first text ends at 1020, above it, so element 1
    // comes first.
    window_.v_pos = 1025;
    Paint();
    EXPECT_EQ(doc_.first_visible, 1);

    // A float that meets the view counts too when no flow element does.
    int32_t f = Add(ELE_IMAGE, {100, 2000, 150, 2050});
    E(f).image = Image(50, 50);
    AddFloat(f);
    // Now the view is 1990 to 2110, below the three lines. The image was added after them and lies
    // on none, so it can be found only through the float list.
    window_.v_pos = 1990;
    Paint();
    EXPECT_EQ(doc_.first_visible, f);

    // At the top of the page it is element 0, whatever is drawn.
    window_.v_pos = 0;
    Paint();
    EXPECT_EQ(doc_.first_visible, 0);
}

TEST_F(PaintTest, OnlyValidLinesArePainted) {
    Add(ELE_TEXT, {10, 5, 60, 25}, "one");
    Add(ELE_TEXT, {10, 30, 60, 50}, "two");
    Add(ELE_TEXT, {10, 55, 60, 75}, "three");
    Line(0, 0, 5, 25);
    Line(1, 1, 30, 50);
    Line(2, 2, 55, 75);
    // Line has set this to 2. Lowering it makes the third line stale although its record is still
    // there and lies inside the view.
    doc_.last_valid_line = 1;
    Paint();
    EXPECT_GT(Ink({10, 5, 60, 25}), 0);
    EXPECT_GT(Ink({10, 30, 60, 50}), 0);
    EXPECT_EQ(Ink({0, 52, kWidth, kHeight}), 0);
    EXPECT_FALSE(FontChosen(2));

    // A layout that is not valid yet paints nothing at all.
    Clear();
    // The first paint gave the elements fonts. They are taken back so that FontChosen speaks of
    // the second paint alone.
    for (Element& e : elements_) e.font_index = -1;
    doc_.last_valid_line = -1;
    Sync();
    Paint_DrawElements(&window_, 0, 0, kWidth, kHeight, 0, 0);
    EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 0);
    EXPECT_FALSE(FontChosen(0));
}

TEST_F(PaintTest, PaintsOnlyTheLinesThatMeetTheRectangle) {
    for (int i = 0; i < 10; ++i) {
        Add(ELE_TEXT, {10, i * 12, 60, i * 12 + 12}, "row");
        Line(i, i, i * 12, i * 12 + 12);
    }
    Sync();
    // Rows are 12 pixels tall: row 3 covers 36 to 48 and row 4 covers 48 to 60. Row 5 starts at
    // 60, where the rectangle ends, so it is not drawn.
    Paint_DrawElements(&window_, 0, 40, kWidth, 60, 0, 0);
    std::vector<int32_t> drawn;
    for (int32_t i = 0; i < 10; ++i)
        if (FontChosen(i)) drawn.push_back(i);
    EXPECT_EQ(drawn, (std::vector<int32_t>{3, 4}));
}

TEST_F(PaintTest, RectangleBetweenLinesDrawsNothing) {
    Add(ELE_TEXT, {10, 0, 60, 20}, "top");
    Add(ELE_TEXT, {10, 80, 60, 100}, "low");
    Line(0, 0, 0, 20);
    Line(1, 1, 80, 100);
    Sync();
    // The rectangle from 30 to 70 lies in the gap between the lines, which end at 20 and start
    // again at 80.
    Paint_DrawElements(&window_, 0, 30, kWidth, 70, 0, 0);
    EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 0);
    EXPECT_EQ(doc_.first_visible, 0);  // the view is at the top
}

// In view coordinates the near text is at 10 to 30, the far one at 100000, and the rule runs from
// -1000 to 1000, across the whole view. The last text has rows inside the view, 40 to 60, but lies
// far to its left. These distances do not fit 16 bits, so the tests for visibility must work with
// wider numbers.
TEST_F(PaintTest, ElementsPastThe16BitRangeAreTestedSafely) {
    window_.v_pos = 100000;
    int32_t inside = Add(ELE_TEXT, {10, 100010, 60, 100030}, "near");
    Add(ELE_TEXT, {10, 200000, 60, 200020}, "far");
    // A rule taller than the view: no corner of it lies inside the view.
    E(Add(ELE_HR, {100, 99000, 150, 101000}, nullptr, ELF_HR_NOSHADE)).rule_size = 2000;
    Add(ELE_TEXT, {-70000, 100040, -69000, 100060}, "left");
    OneLine();
    // OneLine gave the line the rows 0 to 120, which do not meet a view at 100000. The record is
    // widened to span its elements.
    lines_[0] = {0, 3, 99000, 200020};
    Paint();
    EXPECT_GT(Count({10, 10, 60, 30}, kPrefText), 10);
    EXPECT_EQ(Count({100, 0, 150, kHeight}, kPrefText), 50 * kHeight);
    // The ink left of the rule is no more than the near text's own, so the text at -70000 has left
    // no trace.
    EXPECT_EQ(Ink({0, 0, 100, kHeight}), Ink({10, 10, 60, 30}));
    EXPECT_FALSE(FontChosen(1));
    EXPECT_FALSE(FontChosen(3));
    EXPECT_EQ(doc_.first_visible, inside);
}

TEST_F(PaintTest, TableAndCellOutlinesNeedABorder) {
    int32_t table = Add(ELE_TABLE, {10, 10, 190, 110});
    E(table).border = 1;
    int32_t cell = Add(ELE_CELL, {20, 20, 100, 60});
    E(cell).border = 1;
    int32_t bare = Add(ELE_CELL, {110, 20, 180, 60});
    E(bare).border = 0;
    // The outlines come from the table's column and row positions, not from the boxes.
    ASSERT_EQ(TableArr_Push(&doc_.tables), 0);
    TableRecord& r = doc_.tables.items[0];
    // A position is the pixel column of the outline itself. The cell from position 1 to position 2
    // has its lines at 20 and 99, the first and last columns of the box {20, 20, 100, 60}; the
    // rows work alike with 20 and 59.
    for (int32_t x : {10, 20, 99, 189}) DynArray_Push(&r.column_positions, x);
    for (int32_t y : {10, 20, 59, 109}) DynArray_Push(&r.row_positions, y);
    E(table).t.table.record = 0;
    for (int32_t c : {cell, bare}) {
        E(c).t.cell.table = table;
        E(c).t.cell.first_col = E(c).t.cell.first_row = 1;
        E(c).t.cell.after_col = E(c).t.cell.after_row = 2;
    }
    OneLine();
    Paint();
    const COLORREF pen = RGB(0, 0, 0);  // the context's default pen
    EXPECT_EQ(Count({10, 10, 190, 11}, pen), 180);
    EXPECT_EQ(Count({10, 109, 190, 110}, pen), 180);
    EXPECT_EQ(Count({10, 10, 11, 110}, pen), 100);
    EXPECT_EQ(Count({189, 10, 190, 110}, pen), 100);
    EXPECT_EQ(Count({20, 20, 100, 21}, pen), 80);
    EXPECT_EQ(Count({99, 20, 100, 60}, pen), 40);
    EXPECT_EQ(Ink({101, 12, 188, 108}), 0);  // no outline for the cell without a border
    // TearDown frees the pool but not the tables, so the arrays filled here are released by the
    // test.
    Table_FreeDocTables(&doc_);
}

// ---- Selection ----

class PaintSelectionTest : public PaintTest {
  protected:
    void SetUp() override {
        // The base comes first because it sets up the pool that Add puts the texts into.
        PaintTest::SetUp();
        first_ = Add(ELE_TEXT, {10, 10, 150, 30}, "Hello world");
        middle_ = Add(ELE_TEXT, {10, 40, 150, 60}, "middle");
        last_ = Add(ELE_TEXT, {10, 70, 150, 90}, "last one");
        OneLine();
    }
    // The end offset is the first character left out: from 2 to 5 selects characters 2, 3 and 4.
    // Equal positions select nothing.
    void Select(int32_t from, int32_t from_offset, int32_t to, int32_t to_offset) {
        doc_.sel_start_element = from;
        doc_.sel_start_offset = from_offset;
        doc_.sel_end_element = to;
        doc_.sel_end_offset = to_offset;
    }
    int Highlight(Box b) const { return Count(b, GetSysColor(COLOR_HIGHLIGHT)); }
    TestFont font_;  // every character measures 7 pixels
    int32_t first_ = 0, middle_ = 0, last_ = 0;
};

TEST_F(PaintSelectionTest, SelectedTextIsDrawnInTheHighlightColours) {
    // At 7 pixels a character the start is 10 + 2 x 7 = 24, so the columns before 24 must be free
    // of highlight.
    Select(first_, 2, first_, 5);
    Paint();
    // The highlight starts after two measured characters.
    EXPECT_EQ(Highlight({10, 10, 24, 30}), 0);
    EXPECT_GT(Highlight({24, 10, 26, 30}), 0);
    EXPECT_GT(Count({24, 10, 150, 30}, GetSysColor(COLOR_HIGHLIGHTTEXT)), 0);
    EXPECT_EQ(Highlight({0, 32, kWidth, kHeight}), 0);
    EXPECT_EQ(GetBkMode(dc_), OPAQUE);
}

TEST_F(PaintSelectionTest, SelectionAcrossElements) {
    // The end position's character is excluded: offset 0 takes nothing of the last element.
    Select(first_, 6, last_, 0);
    Paint();
    EXPECT_EQ(Highlight({10, 10, 52, 30}), 0);
    EXPECT_GT(Highlight({52, 10, 150, 30}), 0);
    EXPECT_GT(Highlight({10, 40, 150, 60}), 0);
    EXPECT_EQ(Highlight({0, 62, kWidth, kHeight}), 0);

    Clear();
    Select(first_, 0, last_, 2);
    Paint();
    EXPECT_GT(Highlight({10, 10, 12, 30}), 0);
    EXPECT_GT(Highlight({10, 70, 24, 90}), 0);
    EXPECT_GT(Highlight({10, 40, 150, 60}), 0);
}

// Each step takes away one condition for a highlight: the drag in progress is over, the target is
// the screen, a selection exists, and it is not empty. The drag flag is reset before the others
// are tried, so it cannot hide their effect.
TEST_F(PaintSelectionTest, NoHighlightWhileDraggingOrOnPaperOrWithoutSelection) {
    Select(first_, 0, last_, 4);
    window_.mouse_selection = 1;
    Paint();
    EXPECT_EQ(Highlight({0, 0, kWidth, kHeight}), 0);
    window_.mouse_selection = 0;
    Paint(1, 1);
    EXPECT_EQ(Highlight({0, 0, kWidth, kHeight}), 0);
    Select(-1, 0, -1, 0);
    Paint();
    EXPECT_EQ(Highlight({0, 0, kWidth, kHeight}), 0);
    Select(first_, 3, first_, 3);  // empty
    Paint();
    EXPECT_EQ(Highlight({0, 0, kWidth, kHeight}), 0);
}

// Here the last character is included, unlike the end offset of a selection: a last of 0 still
// highlights one character. The text has 11 characters, so a first of 11 is already past the end,
// while a first of 4 starts at 10 + 4 x 7 = 38.
TEST_F(PaintSelectionTest, SelectedRunLimits) {
    struct {
        int32_t first, last;
        int highlighted_from, highlighted_to;  // x range expected to carry highlight (-1 none)
    } cases[] = {
        {0, -1, 10, 100},   // to the end
        {4, 400, 38, 100},  // a last past the text is the text's end
        {11, -1, -1, -1},   // first at the length: nothing
        {-3, 0, 10, 12},    // a negative first counts from 0
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.first);
        Clear();
        // The run is drawn on an empty view without painting the page first, so the pixels found
        // come from this call.
        Paint_DrawSelectedRun(&window_, first_, c.first, c.last);
        GdiFlush();
        if (c.highlighted_from < 0) {
            EXPECT_EQ(Highlight({0, 0, kWidth, kHeight}), 0);
            continue;
        }
        EXPECT_EQ(Highlight({0, 0, c.highlighted_from, kHeight}), 0);
        EXPECT_GT(Highlight({c.highlighted_from, 10, c.highlighted_to, 30}), 0);
    }
    // Only text elements are highlighted.
    Clear();
    int32_t rule = Add(ELE_HR, {10, 100, 150, 110});
    Paint_DrawSelectedRun(&window_, rule, 0, -1);
    GdiFlush();
    EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 0);
}

// With the system's own measuring: the highlight covers exactly the selected characters, from
// the start offset's character to the one before the end offset, as Find and Copy count them.
TEST_F(PaintTest, HighlightCoversTheSelectedCharactersExactly) {
    const char* text = "the word quokka that";
    const int32_t e = Add(ELE_TEXT, {10, 10, 190, 40}, text);
    OneLine();
    // This test uses the plain fixture, without the font of fixed measures, so the expected edges
    // are measured with the font that draws the text.
    HFONT font = FontOf(e);
    ASSERT_NE(font, nullptr);
    const COLORREF hl = GetSysColor(COLOR_HIGHLIGHT);
    // The offsets pick "quokka", "the" and "that", which are a word inside, at the start and at
    // the end of the text, and then the single letter at 4.
    struct {
        int32_t from, to;  // offsets: the end's character is not selected
    } cases[] = {{9, 15}, {0, 3}, {16, 20}, {4, 5}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.from);
        Clear();
        doc_.sel_start_element = doc_.sel_end_element = e;
        doc_.sel_start_offset = c.from;
        doc_.sel_end_offset = c.to;
        Paint();
        // The string made from the first c.from characters ends where the selection begins, so its
        // width gives the left edge. The right edge comes from c.to in the same way.
        const int left = 10 + TextWidth(font, std::string(text, c.from).c_str());
        const int right = 10 + TextWidth(font, std::string(text, c.to).c_str());
        // One pixel of play is left on both sides for rounding. The checks below look for
        // highlight within two pixels inside each edge, so a selection shifted by a character
        // would fail.
        EXPECT_EQ(Count({0, 10, left - 1, 40}, hl), 0) << "highlight before the start";
        EXPECT_EQ(Count({right + 1, 10, kWidth, 40}, hl), 0) << "highlight past the end";
        EXPECT_GT(Count({left, 10, left + 2, 40}, hl), 0) << "no highlight at the start";
        EXPECT_GT(Count({right - 2, 10, right, 40}, hl), 0) << "no highlight at the end";
    }
}

// A window whose paints are recorded, for the selection region.
struct PaintLog {
    std::vector<RECT> painted;
};
// The window procedure receives no pointer to the test, so the log is shared by the whole file and
// has to be cleared before each step that reads it.
PaintLog g_log;

LRESULT CALLBACK LogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        // BeginPaint also marks the area as painted. Without it Windows would go on sending
        // WM_PAINT. rcPaint is the box around the area that was to be repainted.
        BeginPaint(hwnd, &ps);
        g_log.painted.push_back(ps.rcPaint);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wp, lp);
}

class PaintRegionTest : public PaintSelectionTest {
  protected:
    void SetUp() override {
        PaintSelectionTest::SetUp();
        WNDCLASSA wc = {};
        wc.lpfnWndProc = LogProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "PaintTestView";
        // The class stays registered for the whole run. For later tests this call fails because
        // the class exists, and the window is still created from the first registration.
        RegisterClassA(&wc);
        RECT r = {0, 0, kWidth, kHeight};
        // The size passed to CreateWindowExA is the outer one. This makes the client area come out
        // as 200 x 120, which the test of a whole-window repaint relies on.
        AdjustWindowRect(&r, WS_POPUP, FALSE);
        view_ =
            CreateWindowExA(0, "PaintTestView", "", WS_POPUP, 0, 0, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(view_, nullptr);
        window_.doc_window = view_;
        g_log.painted.clear();
    }
    void TearDown() override {
        DestroyWindow(view_);
        PaintSelectionTest::TearDown();
    }
    // Gives the smallest rectangle around the region. It does not show gaps, so the tests use
    // PtInRegion for those.
    static RECT BoxOf(HRGN region) {
        RECT r = {};
        GetRgnBox(region, &r);
        return r;
    }
    HWND view_ = nullptr;
};

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(PaintRegionTest, RegionCoversTheSelectedText) {
    // The edges are 10 + 2 x 7 = 24 and 10 + 5 x 7 = 45, with the element's own top and bottom.
    // The region belongs to the caller, who deletes it.
    HRGN region = Paint_SelectionRegion(&window_, {first_, 2}, {first_, 5});
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(Same(BoxOf(region), {24, 10, 45, 30}));
    DeleteObject(region);

    region = Paint_SelectionRegion(&window_, {first_, 3}, {last_, 2});
    ASSERT_NE(region, nullptr);
    // Three rectangles: the tail of the first, all of the middle, the head of the last.
    EXPECT_TRUE(PtInRegion(region, 31, 15));
    EXPECT_FALSE(PtInRegion(region, 30, 15));
    // The first element counts up to its right edge at 150, not just to 10 + 11 x 7 = 87, where
    // its measured characters end.
    EXPECT_TRUE(PtInRegion(region, 149, 15));
    EXPECT_TRUE(PtInRegion(region, 10, 50));
    EXPECT_TRUE(PtInRegion(region, 23, 80));
    EXPECT_FALSE(PtInRegion(region, 24, 80));
    EXPECT_FALSE(PtInRegion(region, 100, 35));  // between the lines
    DeleteObject(region);
}

TEST_F(PaintRegionTest, RegionFollowsTheScrollAndStaysInTheClientArea) {
    // Scrolling moves the left edge from 10 to 5, the right one from 150 to 145 and the bottom
    // from 90 to 70. The top would be 10 - 20 = -10 and is cut to 0.
    window_.v_pos = 20;
    window_.h_pos = 5;
    HRGN region = Paint_SelectionRegion(&window_, {first_, 0}, {last_, 8});
    ASSERT_NE(region, nullptr);
    // The first element is half above the client area and is cut there.
    EXPECT_TRUE(Same(BoxOf(region), {5, 0, 145, 70}));
    DeleteObject(region);

    window_.v_pos = 1000;  // every selected element is above the view
    // No region is made when the selection has no part in view, nor when one end has no element. A
    // caller must be ready for null in both cases.
    EXPECT_EQ(Paint_SelectionRegion(&window_, {first_, 0}, {last_, 8}), nullptr);
    EXPECT_EQ(Paint_SelectionRegion(&window_, {-1, 0}, {last_, 8}), nullptr);
}

TEST_F(PaintRegionTest, InvalidatingRepaintsTheRegionAtOnce) {
    // A hidden window gets no WM_PAINT. The first paint of the whole window is brought about here
    // and cleared from the log, so the next entry belongs to the call under test.
    ShowWindow(view_, SW_SHOWNA);
    UpdateWindow(view_);
    g_log.painted.clear();
    // Characters 1 and 2 span 10 + 7 = 17 to 10 + 3 x 7 = 31. No message loop runs in this test,
    // so the entry can be in the log only if the call itself has the window painted.
    Paint_InvalidateSelection(&window_, {middle_, 1}, {middle_, 3}, 0);
    ASSERT_EQ(g_log.painted.size(), 1u);
    EXPECT_TRUE(Same(g_log.painted[0], {17, 40, 31, 60}));

    // A selection outside the client area repaints the whole window.
    g_log.painted.clear();
    window_.v_pos = 1000;
    Paint_InvalidateSelection(&window_, {middle_, 1}, {middle_, 3}, 0);
    ASSERT_EQ(g_log.painted.size(), 1u);
    EXPECT_TRUE(Same(g_log.painted[0], {0, 0, kWidth, kHeight}));

    g_log.painted.clear();
    // A missing start element gives no paint at all. A selection that is merely out of view has no
    // region either, yet it repaints the whole window, so the two cases must be told apart.
    Paint_InvalidateSelection(&window_, {-1, 0}, {middle_, 3}, 0);
    EXPECT_TRUE(g_log.painted.empty());
}

// ---- Form controls on paper ----

class PaintFormsTest : public PaintTest {
  protected:
    // The vector owns the record and the element merely points to it, so a test may change the
    // element's pointer without losing the record.
    int32_t AddControl(int8_t kind, Box box, HWND window, int16_t multi_line = 0) {
        controls_.push_back(new FormControl());
        controls_.back()->window = window;
        controls_.back()->multi_line = multi_line;
        int32_t i = Add(kind, box);
        E(i).control = controls_.back();
        return i;
    }
    void TearDown() override {
        for (FormControl* c : controls_) delete c;
        PaintTest::TearDown();
    }
    // An outline and a DrawText in the element's font and the text colour, drawn directly, to
    // compare the printed control with.
    std::vector<uint32_t> Reference(int32_t element, RECT outline, const char* text, RECT r,
                                    UINT format) {
        // Clearing before and after means that the drawing starts on plain background and that the
        // test's own Paint does too. What is drawn is kept in the returned copy.
        Clear();
        HGDIOBJ old = SelectObject(dc_, FontOf(element));
        COLORREF old_color = SetTextColor(dc_, doc_.text_color);
        int old_mode = SetBkMode(dc_, TRANSPARENT);
        Rectangle(dc_, outline.left, outline.top, outline.right, outline.bottom);
        DrawTextA(dc_, text, -1, &r, format);
        GdiFlush();
        SetBkMode(dc_, old_mode);
        SetTextColor(dc_, old_color);
        SelectObject(dc_, old);
        std::vector<uint32_t> out(bits_, bits_ + kWidth * kHeight);
        Clear();
        return out;
    }
    bool Equal(const std::vector<uint32_t>& reference) const {
        // Compares the whole bitmap, 200 x 120 x 4 = 96000 bytes, so a stray pixel outside the
        // control also counts as a difference.
        return std::memcmp(reference.data(), bits_, reference.size() * 4) == 0;
    }
    std::vector<FormControl*> controls_;
};

TEST_F(PaintFormsTest, PasswordFieldPrintsOneStarPerCharacter) {
    HWND edit = Control("EDIT", ES_PASSWORD, "abc");
    ASSERT_NE(edit, nullptr);
    int32_t i = AddControl(ELE_PASSWORD, {10, 10, 110, 34}, edit);
    OneLine();
    // The left edge moves in by h / 8 = 3 before the outline is drawn.
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    RECT r = {13, 10, 110, 34};
    std::vector<uint32_t> stars = Reference(i, r, "***", r, format);
    // The same drawing with the real letters shows that the comparison can tell stars from text.
    std::vector<uint32_t> letters = Reference(i, r, "abc", r, format);
    Paint(1, 1);
    EXPECT_TRUE(Equal(stars));
    EXPECT_FALSE(Equal(letters));
    char text[8] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ(text, "abc");  // the control keeps its text
}

TEST_F(PaintFormsTest, TextFieldPrintsItsText) {
    HWND edit = Control("EDIT", 0, "typed");
    int32_t i = AddControl(ELE_TEXT_INPUT, {10, 10, 110, 34}, edit);
    OneLine();
    // The outline covers the whole box; the text starts h / 8 in.
    std::vector<uint32_t> expected =
        Reference(i, {10, 10, 110, 34}, "typed", {13, 10, 110, 34},
                  DT_SINGLELINE | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX);
    Paint(1, 1);
    EXPECT_TRUE(Equal(expected));
}

TEST_F(PaintFormsTest, ControlsAreNotDrawnOnScreen) {
    HWND edit = Control("EDIT", 0, "typed");
    AddControl(ELE_TEXT_INPUT, {10, 10, 110, 34}, edit);
    AddControl(ELE_CHECKBOX, {120, 10, 136, 26}, Control("BUTTON", BS_CHECKBOX, ""));
    OneLine();
    Paint(0, 0);
    EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 0);
    // No child window: nothing on paper either.
    FormControl bare = {};
    // A control record without a window and an element without a record are both passed over.
    // TearDown deletes the records through controls_, so replacing the pointers here loses
    // nothing.
    E(0).control = &bare;
    E(1).control = nullptr;
    Paint(1, 1);
    EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 0);
}

TEST_F(PaintFormsTest, EmptyDropDownPrintsNothing) {
    HWND combo = Control("COMBOBOX", CBS_DROPDOWNLIST, "", 100);
    // Adding an item does not select it, so the drop-down still shows nothing and its outline is
    // left out too.
    SendMessageA(combo, CB_ADDSTRING, 0, (LPARAM) "one");
    AddControl(ELE_SELECT_DROPDOWN, {10, 10, 110, 34}, combo);
    OneLine();
    Paint(1, 1);
    EXPECT_EQ(Ink({0, 0, kWidth, kHeight}), 0);

    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    // The first paint left the view empty, so this one needs no Clear.
    Paint(1, 1);
    const COLORREF pen = RGB(0, 0, 0);
    EXPECT_EQ(Count({10, 10, 110, 11}, pen), 100);     // the outline
    // The edge is counted over the 22 rows between the top and bottom lines of the outline, which
    // it meets at rows 10 and 33.
    EXPECT_EQ(Count({85, 11, 86, 33}, pen), 22);       // the button's edge, h = 24 from the right
    EXPECT_GT(Count({14, 12, 84, 32}, kPrefText), 0);  // the item's text
}

TEST_F(PaintFormsTest, ListPrintsOnlyTheRowsVisibleInItsWindow) {
    HWND list = Control("LISTBOX", LBS_NOINTEGRALHEIGHT, "", 60);
    for (int k = 0; k < 10; ++k) SendMessageA(list, LB_ADDSTRING, 0, (LPARAM) "item");
    int32_t item = (int32_t)SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    RECT client;
    GetClientRect(list, &client);
    // The division counts whole rows and drops one that is cut off at the bottom.
    // LBS_NOINTEGRALHEIGHT keeps the window from being resized to fit its rows.
    int32_t n = client.bottom / item;
    // At least two rows are needed for the selected item to be the second one visible, and fewer
    // than ten so that some items are hidden. The row height depends on the system's font.
    ASSERT_GT(n, 1);
    ASSERT_LT(n, 10);
    SendMessageA(list, LB_SETTOPINDEX, 5, 0);
    SendMessageA(list, LB_SETCURSEL, 6, 0);  // the second visible row
    // The printed row height is the box's 100 pixels shared among the visible rows. Four rows give
    // 25 each and fill the box; three give 33 and end at 99.
    int32_t r = 100 / n;
    AddControl(ELE_SELECT_LIST, {10, 10, 150, 110}, list);
    OneLine();
    Paint(1, 1);
    // The box shrinks to n rows; below them nothing is drawn.
    EXPECT_EQ(Count({10, 10 + n * r - 1, 150, 10 + n * r}, RGB(0, 0, 0)), 140);
    EXPECT_EQ(Ink({0, 10 + n * r, kWidth, kHeight}), 0);
    // The selected row is white on black, inside the scroll bar's edge.
    Box selected = {11, 10 + r, 150 - r - 1, 10 + 2 * r};
    // More than half of the row is black, so black is its ground and not just its letters. An
    // ordinary row has to stay below half.
    EXPECT_GT(Count(selected, RGB(0, 0, 0)), (selected.right - selected.left) * r / 2);
    EXPECT_GT(Count(selected, RGB(255, 255, 255)), 0);
    Box other = {11, 10 + 1, 150 - r - 1, 10 + r - 1};
    EXPECT_LT(Count(other, RGB(0, 0, 0)), (other.right - other.left) * (r - 2) / 2);

    // Scrolled so that the selected item is not visible: no row is black.
    Clear();
    SendMessageA(list, LB_SETTOPINDEX, 7, 0);
    // A list scrolls no further than its last full page, which starts at item 10 - n. With four
    // rows visible a top of 7 cannot be reached, so this part runs only when item 6 has really
    // moved out of view.
    if (SendMessageA(list, LB_GETTOPINDEX, 0, 0) > 6) {
        Paint(1, 1);
        for (int32_t k = 0; k < n; ++k) {
            Box row = {11, 10 + k * r + 1, 150 - r - 1, 10 + (k + 1) * r - 1};
            EXPECT_LT(Count(row, RGB(0, 0, 0)), (row.right - row.left) * (r - 2) / 2) << k;
        }
    }
}

TEST_F(PaintFormsTest, CheckedBoxAndRadioButton) {
    HWND box = Control("BUTTON", BS_CHECKBOX, "");
    HWND radio = Control("BUTTON", BS_RADIOBUTTON, "");
    AddControl(ELE_CHECKBOX, {10, 10, 30, 30}, box);
    AddControl(ELE_RADIO, {50, 10, 70, 30}, radio);
    OneLine();
    Paint(1, 1);
    const COLORREF black = RGB(0, 0, 0);
    EXPECT_NE(Pixel(20, 20), black);  // not checked: empty square
    EXPECT_NE(Pixel(60, 20), black);  // not checked: empty circle
    // Counting some black shows that the empty circle has an outline, and so that the white centre
    // is not due to a missing control.
    EXPECT_GT(Count({50, 10, 71, 31}, black), 20);

    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    SendMessageA(radio, BM_SETCHECK, BST_CHECKED, 0);
    Clear();
    Paint(1, 1);
    EXPECT_EQ(Pixel(20, 20), black);  // the diagonals cross
    EXPECT_EQ(Pixel(15, 15), black);
    // This point lies on the other diagonal: from (30, 10) to (10, 30) the coordinates add up to
    // 40, as 25 + 15 does.
    EXPECT_EQ(Pixel(25, 15), black);
    EXPECT_EQ(Pixel(60, 20), black);  // the disc
    // From the centre (60, 20) this point is 8 away both ways, about 11.3 in a straight line,
    // while the disc reaches at most 10.
    EXPECT_NE(Pixel(52, 12), black);  // outside the disc, inside the square
}

TEST_F(PaintFormsTest, ButtonsAndTextAreasPrintTheirText) {
    AddControl(ELE_SUBMIT, {10, 10, 90, 34}, Control("BUTTON", BS_PUSHBUTTON, "Go"));
    AddControl(ELE_TEXTAREA, {10, 50, 190, 110}, Control("EDIT", ES_MULTILINE, "some text"), 1);
    OneLine();
    Paint(1, 1);
    EXPECT_GT(Count({35, 14, 65, 30}, kPrefText), 0);  // the label, centred
    // The button's middle is at 50, so a short label leaves the left part empty. Text set to the
    // left would show here.
    EXPECT_EQ(Count({14, 14, 30, 30}, kPrefText), 0);
    EXPECT_GT(Count({11, 51, 100, 70}, kPrefText), 0);  // the text from the top-left
    // The area's middle is at row 80. Text that was centred downwards would leave ink in this
    // half.
    EXPECT_EQ(Count({11, 80, 189, 109}, kPrefText), 0);
}

}  // namespace

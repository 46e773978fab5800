// A hand-built Document for layout tests: elements are appended and linked as the formatter
// appends them, text is measured with the test font (7 pixels a character, 12 high, ascent 10,
// external leading 2) in fonts made afresh for the test, the sheet carries the default numbers
// (tab unit 56), and the window's document window gives a view of 400 by 300.
#pragma once
#include <windows.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/pool.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/font.h"
#include "browser/html/forms.h"
#include "browser/html/layout.h"
#include "browser/html/line.h"
#include "browser/html/style.h"
#include "browser/image/image.h"
#include "support/doubles.h"
#include "support/element_dump.h"
#include "support/test_font.h"
#include "support/view_doubles.h"

class LayoutDoc {
  public:
    Document doc = {};
    StyleSheet sheet = {};
    ElementStyle styles[STYLE_COUNT] = {};
    WindowContext window = {};
    TestFont font;

    explicit LayoutDoc(int32_t capacity = 64) {
        doubles::Reset();
        viewdoubles::Reset();
        // Fonts take their metrics when they are made: these are made with the test font.
        Font_FreeAll();
        EXPECT_EQ(Pool_Init(&doc.pool, nullptr), 0);
        doc.base_font_size = 9;
        doc.resolution = 96;
        doc.charset = Doc_DefaultCharset();
        doc.elements = static_cast<Element*>(Mem_Alloc(capacity * sizeof(Element)));
        doc.element_capacity = capacity;
        doc.last_element = -1;
        doc.last_valid_line = -1;
        doc.sel_start_element = doc.sel_end_element = -1;
        doc.sel_start_offset = doc.sel_end_offset = -1;
        sheet = {10, 20, 4, 4, 12, 20, 30, 2, 72, 56, 0x7FFF, {}};
        for (int i = 0; i < STYLE_COUNT; ++i) {
            const bool pre = i == STYLE_PRE || i == STYLE_LISTING;
            const bool collapsed = i < STYLE_LISTING || i > STYLE_PRE;
            styles[i] = {int16_t(pre ? 0 : 1), int16_t(collapsed ? 1 : 0), 0, 0, 0, 3, 0};
            sheet.styles[i] = &styles[i];
        }
        doc.style = &sheet;
        window.type = 1;
        window.current = &doc;
        // Visible, so that what a pass invalidates shows in its update region.
        window.doc_window = CreateWindowExA(WS_EX_NOACTIVATE, "STATIC", "", WS_POPUP | WS_VISIBLE,
                                            0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        EXPECT_NE(window.doc_window, nullptr);
        View(400, 300);
    }
    ~LayoutDoc() {
        Mem_FailAfter(0);
        DestroyWindow(window.doc_window);
        Font_FreeAll();
        Pool_Free(&doc.pool);
        Mem_Free(doc.elements);
        Mem_Free(doc.lines);
        Mem_Free(doc.layout);
    }
    LayoutDoc(const LayoutDoc&) = delete;
    LayoutDoc& operator=(const LayoutDoc&) = delete;

    Element& operator[](int32_t i) { return doc.elements[i]; }

    // Sizes the document window so that layout's view is width by height.
    void View(int32_t width, int32_t height) {
        MoveWindow(window.doc_window, 0, 0, width + GetSystemMetrics(SM_CXHSCROLL), height, FALSE);
        ValidateRect(window.doc_window, nullptr);
    }
    // Makes the fonts of the text Elements now, so that a failing allocation later hits
    // layout's own.
    void MakeFonts() {
        for (int32_t i = 0; i < doc.element_count; ++i)
            if (doc.elements[i].kind == ELE_TEXT) Font_ForElement(&doc, &doc.elements[i]);
        Font_DocumentDefault(&doc);
    }
    // The bounds of what was invalidated in the document window since the last call, or "".
    std::string TakeInvalid() {
        RECT r;
        std::string out;
        if (GetUpdateRect(window.doc_window, &r, FALSE))
            out = "[" + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                  std::to_string(r.right) + "," + std::to_string(r.bottom) + "]";
        ValidateRect(window.doc_window, nullptr);
        return out;
    }

    // Appends an Element of the kind, linked after the last one.
    int32_t Add(int kind) {
        EXPECT_LT(doc.element_count, doc.element_capacity);
        int32_t i = doc.element_count++;
        Element& e = doc.elements[i];
        memset(&e, 0, sizeof e);
        e.kind = (int8_t)kind;
        e.font_index = -1;
        e.font_size = 3;
        e.next = -1;
        e.previous = doc.last_element;
        if (doc.last_element >= 0) doc.elements[doc.last_element].next = i;
        doc.last_element = i;
        return i;
    }
    int32_t Text(const char* text, int style = STYLE_NORMAL) {
        int32_t i = Add(ELE_TEXT);
        doc.elements[i].style = (uint8_t)style;
        doc.elements[i].text_offset = Pool_Length(&doc.pool);
        doc.elements[i].text_length = (uint16_t)doc.pool.methods->append(&doc.pool, text, 0);
        return i;
    }
    // More characters for the newest text run, as the formatter adds them while a page arrives.
    void Grow(const char* text) {
        Element& e = doc.elements[doc.last_element];
        e.text_length = (uint16_t)(e.text_length + doc.pool.methods->append(&doc.pool, text, 0));
    }
    int32_t Image(ImageEntry* image, int align = ALIGN_BOTTOM, uint8_t border = 2) {
        int32_t i = Add(ELE_IMAGE);
        doc.elements[i].image = image;
        doc.elements[i].align = (uint8_t)align;
        doc.elements[i].border = border;
        doc.elements[i].hspace = 2;
        doc.elements[i].vspace = 2;
        return i;
    }
    int32_t Rule(int16_t size = 2, int16_t width = 0, uint32_t flags = 0,
                 int align = ALIGN_CENTER) {
        int32_t i = Add(ELE_HR);
        doc.elements[i].rule_size = size;
        doc.elements[i].rule_width = width;
        doc.elements[i].flags = flags;
        doc.elements[i].align = (uint8_t)align;
        return i;
    }
    int32_t Space(int lines) {
        int32_t i = Add(ELE_VSPACE);
        doc.elements[i].line_count = (uint8_t)lines;
        return i;
    }
    // The end of the document: the page is complete.
    int32_t End() {
        int32_t i = Add(ELE_END);
        doc.complete = 1;
        return i;
    }

    // A window pass, or a range pass over 0..right for the narrow cases.
    void Reformat() { Layout_Reformat(&window); }
    void Range(int32_t right, int32_t left = 0, int32_t top = 0) {
        Rect32 r = {left, top, right, 100000};
        Layout_FormatRange(&doc, &r);
    }

    std::string Boxes() const { return DumpElements(&doc, true); }
    std::string Lines() const {
        std::string out;
        for (int32_t i = 0; i < doc.line_count; ++i) {
            const LineRecord& l = doc.lines[i];
            out += std::to_string(l.first_element) + ".." + std::to_string(l.last_element) + " " +
                   std::to_string(l.top) + "-" + std::to_string(l.bottom) + "\n";
        }
        return out;
    }
};

// A decoded image of the size.
inline ImageEntry Decoded(int32_t width, int32_t height) {
    ImageEntry e = {};
    e.width = width;
    e.height = height;
    e.transparent = -1;
    return e;
}

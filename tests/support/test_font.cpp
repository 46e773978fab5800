#include "support/test_font.h"

#include <cstring>

static TestFont* s_font;

static int32_t TestFont_TextExtent(HDC, const char*, int32_t length, Size32* out) {
    ++s_font->extent_calls;
    out->width = (int32_t)((int64_t)length * s_font->char_width);
    out->height = s_font->height;
    return 1;
}

static int32_t TestFont_TextMetrics(HDC, TEXTMETRICA* out) {
    memset(out, 0, sizeof *out);
    out->tmHeight = s_font->height;
    out->tmAscent = s_font->ascent;
    out->tmDescent = s_font->height - s_font->ascent;
    out->tmExternalLeading = s_font->external_leading;
    out->tmAveCharWidth = s_font->char_width;
    out->tmMaxCharWidth = s_font->char_width;
    return 1;
}

static const MeasureMethods s_testMethods = {TestFont_TextExtent, TestFont_TextMetrics};

TestFont::TestFont() : previous_(Measure_GetMethods()) {
    s_font = this;
    Measure_SetMethods(&s_testMethods);
}

TestFont::~TestFont() {
    Measure_SetMethods(previous_);
    s_font = nullptr;
}

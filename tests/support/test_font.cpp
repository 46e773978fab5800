// The deterministic test font behind the measuring seam.
#include "support/test_font.h"

#include <cstring>

// Set only while a TestFont lives. The measuring functions use it without a null check, so they
// may be installed only during that time.
static TestFont* s_font;

static TestFont::Face TestFont_FaceOf(HDC dc) {
    // A face in the map wins; without a context or an entry for its selected font, the TestFont's
    // own sizes apply.
    if (!s_font->faces.empty() && dc) {
        auto it = s_font->faces.find(static_cast<HFONT>(GetCurrentObject(dc, OBJ_FONT)));
        if (it != s_font->faces.end()) return it->second;
    }
    return {s_font->char_width, s_font->height, s_font->ascent, s_font->external_leading};
}

static int32_t TestFont_TextExtent(HDC dc, const char*, int32_t length, Size32* out) {
    ++s_font->extent_calls;
    TestFont::Face f = TestFont_FaceOf(dc);
    // The text itself is ignored: 5 characters at width 7 give 35.
    out->width = (int32_t)((int64_t)length * f.char_width);
    out->height = f.height;
    return 1;
}

static int32_t TestFont_TextMetrics(HDC dc, TEXTMETRICA* out) {
    TestFont::Face f = TestFont_FaceOf(dc);
    memset(out, 0, sizeof *out);
    out->tmHeight = f.height;
    out->tmAscent = f.ascent;
    // Ascent and descent add up to the height: 12 and 10 give a descent of 2.
    out->tmDescent = f.height - f.ascent;
    out->tmExternalLeading = f.external_leading;
    out->tmAveCharWidth = f.char_width;
    out->tmMaxCharWidth = f.char_width;
    return 1;
}

static const MeasureMethods s_testMethods = {TestFont_TextExtent, TestFont_TextMetrics};

TestFont::TestFont() : previous_(Measure_GetMethods()) {
    s_font = this;
    Measure_SetMethods(&s_testMethods);
}

TestFont::~TestFont() {
    // The old methods go back before s_font is cleared, the reverse of the constructor, so the
    // test methods are not left installed with a null font.
    Measure_SetMethods(previous_);
    s_font = nullptr;
}

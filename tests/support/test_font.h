// A deterministic font for tests that measure text: while a TestFont lives, the measuring
// seam gives every character the same width, whatever font the device context holds.
#pragma once
#include <windows.h>

#include <cstdint>
#include <map>

#include "browser/core/measure.h"

struct TestFont {
    int32_t char_width = 7;
    int32_t height = 12;
    int32_t ascent = 10;
    int32_t external_leading = 2;
    int32_t extent_calls = 0;  // how often the seam was asked for an extent

    // Another size for text measured while the given font is selected into the context.
    struct Face {
        int32_t char_width, height, ascent, external_leading;
    };
    std::map<HFONT, Face> faces;

    TestFont();
    ~TestFont();
    TestFont(const TestFont&) = delete;
    TestFont& operator=(const TestFont&) = delete;

  private:
    const MeasureMethods* previous_;
};

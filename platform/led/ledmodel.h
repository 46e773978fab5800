// The LED display's model: its properties, the text they show (a number, or hours:minutes),
// and the geometry of seven-segment cells in a given size. No window calls: the window
// (led.cpp) draws it.
#pragma once
#include <string>
#include <vector>

struct LedPoint {
    int x = 0, y = 0;
};

// One character cell of the display: a digit, '-', ':' or ' ' (a digit cell with nothing lit).
struct LedCell {
    char c = ' ';
    int left = 0, top = 0, width = 0, height = 0;
};

class LedModel {
  public:
    // Property indexes; the names are those the properties are looked up by.
    enum Property { HOURS = 15, MINUTES = 16, VALUE = 17, FORMAT = 18, DIGITS_LEFT = 19 };
    enum Format { NUMBER = 0, HOURS_MINUTES = 2 };
    static int IndexOf(const char* name);  // any case; -1 for none

    // False for an unknown index or a value the property does not take: a format other than
    // the two, hours or minutes that are not whole numbers from 0 to 32767, digits from 0 to 9.
    bool Set(int index, double value);
    bool Get(int index, double* value) const;

    // What the display shows: the value as a whole number (cut towards zero), or the hours, a
    // colon and the minutes in two digits; the number before the point (or the colon) takes
    // at least DigitsLeft cells, unlit cells standing in for missing digits.
    std::string Text() const;
    // The cells of the text centred in a display of this size, as large as fit.
    std::vector<LedCell> Cells(int width, int height) const;

    // Segments a (top), b (upper right), c (lower right), d (bottom), e (lower left),
    // f (upper left), g (middle) as bits 0 to 6.
    static unsigned SegmentsOf(char c);
    static std::vector<LedPoint> SegmentPolygon(const LedCell& cell, int segment);
    static LedPoint SegmentCentre(const LedCell& cell, int segment);
    // The colon's two dots as (left, top, right, bottom) boxes.
    static std::vector<std::vector<int>> ColonDots(const LedCell& cell);

  private:
    double value_ = 0;
    int hours_ = 0, minutes_ = 0;
    int format_ = NUMBER;
    int digits_left_ = 1;
};

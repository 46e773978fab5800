// The LED display's model: properties, the text they show and the seven-segment geometry.
#include "platform/led/ledmodel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {
// Turns the display's properties into text, the text into placed cells, and a cell into segment
// outlines. Set checks a value before storing it, so Text and Cells can rely on the stored ranges.
// Cells lays out what Text returns, while the static geometry functions need just one cell and no
// model. CentreLine gives both the polygon and the centre of a segment, so the two stay on the
// same stroke.
const struct {
    const char* name;
    int index;
} kProperties[] = {
    {"Hours", LedModel::HOURS},   {"Minutes", LedModel::MINUTES},        {"Value", LedModel::VALUE},
    {"Format", LedModel::FORMAT}, {"DigitsLeft", LedModel::DIGITS_LEFT},
};

// Stops at the first end of either string; the last comparison then holds only if both ended, so
// "Hour" does not match "Hours".
bool SameName(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
    return *a == *b;
}

bool WholeNumber(double v, int lo, int hi) {
    return std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi;
}

// Digits longer than cells are kept whole, as the max stops a negative count; "7" in 3 cells gets
// two blanks in front.
std::string Padded(const std::string& digits, int cells) {
    return std::string(std::max(0, cells - (int)digits.size()), ' ') + digits;
}
}  // namespace

int LedModel::IndexOf(const char* name) {
    for (const auto& p : kProperties)
        if (name && SameName(name, p.name)) return p.index;
    return -1;
}

bool LedModel::Set(int index, double value) {
    switch (index) {
        case HOURS:
        case MINUTES:
            if (!WholeNumber(value, 0, 32767)) return false;
            (index == HOURS ? hours_ : minutes_) = (int)value;
            return true;
        case VALUE:
            // The limit keeps the whole part within nine digits and so bounds the cells Text asks
            // for.
            if (!std::isfinite(value) || std::fabs(value) >= 1e9) return false;
            value_ = value;
            return true;
        case FORMAT:
            if (value != NUMBER && value != HOURS_MINUTES) return false;
            format_ = (int)value;
            return true;
        case DIGITS_LEFT:
            if (!WholeNumber(value, 0, 9)) return false;
            digits_left_ = (int)value;
            return true;
    }
    return false;
}

bool LedModel::Get(int index, double* value) const {
    switch (index) {
        case HOURS:
            *value = hours_;
            return true;
        case MINUTES:
            *value = minutes_;
            return true;
        case VALUE:
            *value = value_;
            return true;
        case FORMAT:
            *value = format_;
            return true;
        case DIGITS_LEFT:
            *value = digits_left_;
            return true;
    }
    return false;
}

std::string LedModel::Text() const {
    if (format_ == HOURS_MINUTES) {
        std::string minutes = std::to_string(minutes_);
        // 5 minutes show as 05, while 120 stays 120, as minutes are not limited to 59.
        if (minutes.size() < 2) minutes = "0" + minutes;
        return Padded(std::to_string(hours_), digits_left_) + ":" + minutes;
    }
    long long whole = (long long)std::trunc(value_);
    std::string text = Padded(std::to_string(std::llabs(whole)), digits_left_);
    // The sign goes before the padding in a cell of its own: -7 with digits_left_ 3 gives a minus,
    // two blanks and 7. -0.5 is cut to 0 and shows no sign.
    return whole < 0 ? "-" + text : text;
}

std::vector<LedCell> LedModel::Cells(int width, int height) const {
    const std::string text = Text();
    std::vector<LedCell> cells;
    const int margin = std::max(2, height / 10);
    int cell_height = height - 2 * margin;
    // Measures the text at cell height h, a colon taking half a digit. The cells below are given
    // widths by the same formulas, so a change must be made in both places.
    auto widths = [&](int h, int* gap) {
        int digit = h * 11 / 20, total = 0;
        *gap = std::max(1, digit / 6);
        for (char c : text) total += c == ':' ? digit / 2 : digit;
        return total + *gap * ((int)text.size() - 1);
    };
    int gap = 0;
    int total = widths(cell_height, &gap);
    const int room = width - 2 * margin;
    // Shrinks in proportion, then measures again because digits and gaps are rounded. In 100 by
    // 50, "12:34" starts at height 40 and width 111 with room for 90; 40 * 90 / 111 gives height
    // 32, digits of 17, gaps of 2 and a total of 84, so x starts at 8.
    if (total > room && total > 0) {
        cell_height = std::max(0, cell_height * room / total);
        total = widths(cell_height, &gap);
    }
    if (cell_height < 8) return cells;  // too small to tell the segments apart
    const int digit = cell_height * 11 / 20;
    int x = (width - total) / 2;
    for (char c : text) {
        LedCell cell;
        cell.c = c;
        cell.left = x;
        cell.top = (height - cell_height) / 2;
        cell.width = c == ':' ? digit / 2 : digit;
        cell.height = cell_height;
        cells.push_back(cell);
        x += cell.width + gap;
    }
    return cells;
}

unsigned LedModel::SegmentsOf(char c) {
    static const unsigned digits[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    if (c >= '0' && c <= '9') return digits[c - '0'];
    return c == '-' ? 0x40 : 0;
}

namespace {
// Segments and the colon's dots are as thick in every cell of a display.
int Thickness(const LedCell& cell) { return std::max(2, cell.height / 7); }

// A segment's centre line: from (x0, y0) to (x1, y1), horizontal or vertical.
void CentreLine(const LedCell& k, int segment, int* x0, int* y0, int* x1, int* y1) {
    // The lines are inset by half the thickness to keep the strokes inside the cell. At height 32
    // and width 17, t is 4, left and right lie at 2 and 14, and top, middle and bottom at 2, 16
    // and 29 from the cell's corner.
    const int t = Thickness(k), half = k.height / 2;
    const int left = k.left + t / 2, right = k.left + k.width - 1 - t / 2;
    const int top = k.top + t / 2, middle = k.top + half, bottom = k.top + k.height - 1 - t / 2;
    switch (segment) {
        case 0:  // a
            *x0 = left, *x1 = right, *y0 = *y1 = top;
            break;
        case 6:  // g
            *x0 = left, *x1 = right, *y0 = *y1 = middle;
            break;
        case 3:  // d
            *x0 = left, *x1 = right, *y0 = *y1 = bottom;
            break;
        case 5:  // f
            *x0 = *x1 = left, *y0 = top, *y1 = middle;
            break;
        case 1:  // b
            *x0 = *x1 = right, *y0 = top, *y1 = middle;
            break;
        case 4:  // e
            *x0 = *x1 = left, *y0 = middle, *y1 = bottom;
            break;
        default:  // c
            *x0 = *x1 = right, *y0 = middle, *y1 = bottom;
            break;
    }
}
}  // namespace

std::vector<LedPoint> LedModel::SegmentPolygon(const LedCell& cell, int segment) {
    int x0, y0, x1, y1;
    CentreLine(cell, segment, &x0, &y0, &x1, &y1);
    const int h = Thickness(cell) / 2;
    if (y0 == y1)  // horizontal: pointed at both ends, a pixel short of the corners
        return {{x0 + 1, y0}, {x0 + 1 + h, y0 - h}, {x1 - 1 - h, y0 - h},
                {x1 - 1, y0}, {x1 - 1 - h, y0 + h}, {x0 + 1 + h, y0 + h}};
    return {{x0, y0 + 1}, {x0 + h, y0 + 1 + h}, {x0 + h, y1 - 1 - h},
            {x0, y1 - 1}, {x0 - h, y1 - 1 - h}, {x0 - h, y0 + 1 + h}};
}

LedPoint LedModel::SegmentCentre(const LedCell& cell, int segment) {
    int x0, y0, x1, y1;
    CentreLine(cell, segment, &x0, &y0, &x1, &y1);
    return {(x0 + x1) / 2, (y0 + y1) / 2};
}

std::vector<std::vector<int>> LedModel::ColonDots(const LedCell& cell) {
    const int t = Thickness(cell);
    const int x = cell.left + (cell.width - t) / 2;
    std::vector<std::vector<int>> dots;
    // At height 32 and width 8 the dots are 4 by 4 with tops at 8 and 19. Adding t to the top edge
    // keeps odd sizes exact.
    for (int y : {cell.top + cell.height / 3, cell.top + cell.height * 2 / 3})
        dots.push_back({x, y - t / 2, x + t, y - t / 2 + t});
    return dots;
}

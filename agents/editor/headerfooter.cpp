// Header and footer composition, the editor's time format and the printer line width.
#include "agents/editor/headerfooter.h"

#include <algorithm>
#include <cstdio>

namespace {

// Builds a page's header or footer as one line with text at the left and the chosen parts at the
// right, and works out how many characters fit across the printer's page. The parts are templates:
// page number, time codes and path are filled in first to measure the line, then again with the
// padding between. The width comes from a device context, which can be opened for the default
// printer; zero means that it could not be determined.
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

std::string Number(const char* format, int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, format, value);
    return buf;
}

// Replaces one occurrence and does not search the inserted text; a missing token leaves the line
// unchanged.
void ReplaceFirst(std::string& line, std::string_view token, std::string_view by) {
    size_t at = line.find(token);
    if (at != std::string::npos) line.replace(at, token.size(), by);
}

std::string MakeLine(const QuillPageSetup& s, const std::string& text, bool fileName, bool time,
                     bool pageNumber, int width, const std::tm& stamp, const char* path, int page) {
    std::string head = text;
    bool fileAfter = false;
    if (text.empty() && fileName) {
        // With no text of its own the line starts with the file part; otherwise that part leads
        // the right-hand group, ahead of time and page number.
        head = s.filePart;
    } else if (fileName) {
        fileAfter = true;
    }
    std::string tail;
    if (fileAfter) tail += s.filePart;
    if (time) tail += s.timePart;
    if (pageNumber) tail += s.pagePart;

    // The path goes in after the time codes, so a "%" in it prints as it stands.
    auto finish = [&](int blanks) {
        // A line already too wide gives a negative count, which would turn into a huge size_t
        // without the max.
        std::string line = head + std::string((size_t)std::max(blanks, 0), ' ') + tail;
        // The page number goes in before the path, so an "&p" within a file name is left alone.
        ReplaceFirst(line, "&p", std::to_string(page));
        line = QuillFormatTime(line, stamp);
        ReplaceFirst(line, "&f", path ? path : "");
        return line;
    };
    // The padding makes the line as long as the page is wide once its tokens and codes are
    // filled in, so the path and the page number end at the right edge rather than past it.
    const int pad = width - (int)finish(0).size();
    // Each padding blank adds one character to the formatted line: the padding is cut to the
    // room the rest leaves.
    const int room = kQuillPageLineRoom - (int)finish(0).size();
    // For a width of 80 and 30 characters of filled-in text, pad is 50. A smaller room wins, and a
    // negative value means no blanks.
    std::string line = finish(std::min(pad, room));
    // Still needed when the text alone exceeds the room, since padding cannot shorten it.
    if ((int)line.size() > kQuillPageLineRoom) line.resize(kQuillPageLineRoom);
    return line;
}

}  // namespace

std::string QuillPageSetup::MakeHeader(int width, const std::tm& time, const char* path,
                                       int page) const {
    return MakeLine(*this, headerText, headerFileName, headerTime, headerPageNumber, width, time,
                    path, page);
}

std::string QuillPageSetup::MakeFooter(int width, const std::tm& time, const char* path,
                                       int page) const {
    return MakeLine(*this, footerText, footerFileName, footerTime, footerPageNumber, width, time,
                    path, page);
}

std::string QuillFormatTime(std::string_view format, const std::tm& t) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        // A lone "%" at the end is dropped.
        if (++i == format.size()) break;
        switch (format[i]) {
            case 'A':
                // The double modulo keeps the index within the table for out-of-range values: -1
                // becomes 6, Saturday.
                out += kDays[(t.tm_wday % 7 + 7) % 7];
                break;
            case 'a':
                out += std::string(kDays[(t.tm_wday % 7 + 7) % 7], 3);
                break;
            case 'B':
                out += kMonths[(t.tm_mon % 12 + 12) % 12];
                break;
            case 'b':
                out += std::string(kMonths[(t.tm_mon % 12 + 12) % 12], 3);
                break;
            case 'c':
            case 'd':
                out += Number("%02d", t.tm_mday);
                break;
            case 'H':
                out += Number("%02d", t.tm_hour);
                break;
            case 'I':
                // Hours 0 and 12 both print as 12, and 13 prints as 01.
                out += Number("%02d", t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12);
                break;
            case 'J':
                out += Number("%03d", t.tm_yday);
                break;
            case 'M':
                out += Number("%02d", t.tm_min);
                break;
            case 'S':
                out += Number("%02d", t.tm_sec);
                break;
            case 'm':
                out += Number("%02d", t.tm_mon + 1);
                break;
            case 'p':
                out += t.tm_hour < 12 ? "AM" : "PM";
                break;
            case 'w':
                out += Number("%d", t.tm_wday);
                break;
            case 'Y':
                out += Number("%d", t.tm_year + 1900);
                break;
            case 'y':
                // A tm_year of 105 means 2005 and prints as 05.
                out += Number("%02d", (t.tm_year + 1900) % 100);
                break;
            // These codes are consumed and print nothing.
            case 'U':
            case 'W':
            case 'X':
            case 'x':
            case 'z':
                break;
            default:
                // An unknown code prints its own letter, which also turns "%%" into "%".
                out += format[i];
                break;
        }
    }
    return out;
}

QuillPrinterDevice QuillSplitDevice(std::string_view value) {
    QuillPrinterDevice d;
    std::string* parts[] = {&d.device, &d.driver, &d.port};
    int part = 0;
    bool skipBlanks = false;
    for (char c : value) {
        // After two commas the rest belongs to the port, commas included. "Office, winspool,
        // LPT1:" splits into "Office", "winspool" and "LPT1:", the blanks after the commas
        // skipped.
        if (c == ',' && part < 2) {
            ++part;
            skipBlanks = true;
            continue;
        }
        if (skipBlanks && c == ' ') continue;
        skipBlanks = false;
        *parts[part] += c;
    }
    return d;
}

int QuillGetLineWidth(HDC dc) {
    if (!dc) return 0;
    TEXTMETRICA tm;
    // A zero average width would divide by zero below.
    if (!GetTextMetricsA(dc, &tm) || tm.tmAveCharWidth <= 0) return 0;
    // Uses the font selected in the context: 4800 pixels across at 40 per character give 120, a
    // partial character being dropped.
    return GetDeviceCaps(dc, HORZRES) / tm.tmAveCharWidth;
}

int QuillDefaultPrinterLineWidth() {
    char value[80] = "";
    GetProfileStringA("windows", "device", "", value, sizeof value);
    QuillPrinterDevice d = QuillSplitDevice(value);
    if (d.device.empty()) return 0;
    // Empty driver or port parts are passed as null pointers rather than empty strings.
    auto orNull = [](const std::string& s) { return s.empty() ? nullptr : s.c_str(); };
    HDC dc = CreateDCA(orNull(d.driver), d.device.c_str(), orNull(d.port), nullptr);
    if (!dc) return 0;
    // The new context has its default font, so the width is measured with that; the context is
    // owned here and deleted before returning.
    int width = QuillGetLineWidth(dc);
    DeleteDC(dc);
    return width;
}

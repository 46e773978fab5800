// Header and footer texts: the macros that print the title, URL, page numbers, date and time.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "browser/core/document.h"
#include "browser/core/window.h"
#include "browser/html/print.h"
#include "browser/html/print_job.h"
#include "platform/syscalls/syscalls.h"

namespace {
// Expands a header or footer text by copying it and replacing each known '&' pair with a title,
// URL, page number, date or time. The page numbers come from the shared print job, so they are
// right once Print_StartPage has counted the page. The result lies in one static buffer, which the
// next call overwrites.
constexpr size_t kExpansionSize = 512;
char s_expansion[kExpansionSize + 1];

// The standard asctime text "Www Mmm dd hh:mm:ss yyyy\n", the day padded with a blank (the
// runtime's own pads with a zero); the date macros pick characters out of it.
std::string AscDate(const struct tm* now, const int* picks, size_t count) {
    // Three letters a name, without separators: weekday 3 starts at offset 9, "Wed".
    static const char days[] = "SunMonTueWedThuFriSat";
    static const char months[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
    char text[64];
    // The fields have fixed columns that the picks rely on: month 4 to 6, day 8 to 9, time 11 to
    // 18, year 20 to 23, with blanks at 7 and 10.
    snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", &days[3 * (now->tm_wday % 7)],
             &months[3 * (now->tm_mon % 12)], now->tm_mday, now->tm_hour, now->tm_min, now->tm_sec,
             1900 + now->tm_year);
    std::string out;
    for (size_t i = 0; i < count; ++i) out += text[picks[i]];
    return out;
}
}  // namespace

const char* Print_ExpandMacros(WindowContext* window, const char* text) {
    std::string out;
    const PrintJob& job = Print_Job();
    // The length is tested between pieces, so one long piece may still pass the limit; the final
    // snprintf cuts it.
    for (const char* c = text ? text : ""; *c && out.size() < kExpansionSize; ++c) {
        // An '&' that ends the text has no macro letter and is printed as it is.
        if (*c != '&' || !c[1]) {
            out += *c;
            continue;
        }
        const char macro = *++c;
        time_t clock = Sys.time(nullptr);
        const struct tm* now = localtime(&clock);
        char piece[64] = "";
        switch (macro) {
            case '&':
                out += '&';
                break;
            case 'w':
            case 'W':
                if (window && window->frame && out.size() < kExpansionSize) {
                    char title[kExpansionSize + 1] = "";
                    // Asks for no more than still fits: after 500 characters the size is 13, which
                    // is 12 characters and the terminator.
                    GetWindowTextA(window->frame, title, (int)(kExpansionSize + 1 - out.size()));
                    out += title;
                }
                break;
            case 'u':
            case 'U':
                if (window && window->current && window->current->url) out += window->current->url;
                break;
            case 'p':
                out += std::to_string(job.current_page);
                break;
            case 'P':
                out += std::to_string(job.page_count);
                break;
            case 'd': {
                // Month first: 5 March 2024 gives "Mar  5 2024", with the day's padding blank
                // kept.
                static const int picks[] = {4, 5, 6, 7, 8, 9, 10, 20, 21, 22, 23};
                if (now) out += AscDate(now, picks, sizeof picks / sizeof *picks);
                break;
            }
            case 'D': {
                // Day first, using the blank at 7 as the separator: the same date gives " 5 Mar
                // 2024".
                static const int picks[] = {8, 9, 7, 4, 5, 6, 10, 20, 21, 22, 23};
                if (now) out += AscDate(now, picks, sizeof picks / sizeof *picks);
                break;
            }
            case 't':
                // Twelve-hour clock: 15:07 gives "03:07" and the locale's PM mark, while 'T' gives
                // "15:07".
                if (now) strftime(piece, sizeof piece, "%I:%M %p", now);
                out += piece;
                break;
            case 'T':
                if (now) strftime(piece, sizeof piece, "%H:%M", now);
                out += piece;
                break;
            // An unknown pair stays visible with both characters, so "&x" prints as "&x".
            default:
                out += '&';
                out += macro;
        }
    }
    snprintf(s_expansion, sizeof s_expansion, "%s", out.c_str());
    return s_expansion;
}

// FormatTime: local time as text by a "%"-code format.
#include "agents/common/formattime.h"

#include <cctype>
#include <cstdio>

#include "agents/common/agentstrings.h"

namespace {
const char* const kDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                             "Thursday", "Friday", "Saturday"};
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};

CString Digits(int value, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, value);
    return CString(buf);
}
}  // namespace

// A "%" and a letter are replaced: A/a weekday, B/b month (full/short), c and d day of the
// month, H hour, I hour modulo 12, J day of the year from 0, M minute, S second, m month,
// p am/pm, w weekday number (Sunday 0), Y year, y two-digit year; U, W, X, x and z give
// nothing; any other character after "%" stands for itself ("%%" is "%").
CString FormatTime(LPCSTR lpszFormat, const CTime& time) {
    struct tm t = {};
    time.GetLocalTm(&t);
    CString out;
    for (const char* p = lpszFormat; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        char code = *++p;
        if (!code) break;
        switch (code) {
            case 'A':
                out += kDays[t.tm_wday % 7];
                break;
            case 'a':
                out += CString(kDays[t.tm_wday % 7]).Left(3);
                break;
            case 'B':
                out += kMonths[t.tm_mon % 12];
                break;
            case 'b':
                out += CString(kMonths[t.tm_mon % 12]).Left(3);
                break;
            case 'c':
            case 'd':
                out += Digits(t.tm_mday, 2);
                break;
            case 'H':
                out += Digits(t.tm_hour, 2);
                break;
            case 'I':
                out += Digits(t.tm_hour % 12, 2);
                break;
            case 'J':
                out += Digits(t.tm_yday, 3);
                break;
            case 'M':
                out += Digits(t.tm_min, 2);
                break;
            case 'S':
                out += Digits(t.tm_sec, 2);
                break;
            case 'm':
                out += Digits(t.tm_mon + 1, 2);
                break;
            case 'p':
                out += t.tm_hour < 12 ? LoadAgentString(IDS_TIME_AM, "am")
                                      : LoadAgentString(IDS_TIME_PM, "pm");
                break;
            case 'w':
                out += Digits(t.tm_wday, 1);
                break;
            case 'Y':
                out += Digits(t.tm_year + 1900, 1);
                break;
            // Two digits of the year, so that years from 2000 on read 00, 01, ...
            case 'y':
                out += Digits((t.tm_year + 1900) % 100, 2);
                break;
            case 'U':
            case 'W':
            case 'X':
            case 'x':
            case 'z':
                break;
            default:
                out += code;
                break;
        }
    }
    return out;
}

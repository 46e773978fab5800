// HTTP dates: the RFC 822, RFC 850 and asctime forms, read loosely and always as GMT.
#include <climits>
#include <cstdint>

#include "browser/net/httpmsg.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A cursor that fails for good once a skip runs off the end of the text.
struct DateScan {
    const char* at;
    bool failed;
};

void SkipTo(DateScan* s, bool (*wanted)(char)) {
    if (s->failed) return;
    while (*s->at && !wanted(*s->at)) ++s->at;
    if (!*s->at) s->failed = true;
}

void SkipToChar(DateScan* s, char c) {
    if (s->failed) return;
    while (*s->at && *s->at != c) ++s->at;
    if (!*s->at) s->failed = true;
}

// The decimal number at the cursor; absurdly long numbers saturate instead of overflowing.
int32_t Number(DateScan* s) {
    int32_t n = 0;
    for (; !s->failed && IsDigit(*s->at); ++s->at)
        if (n < 100000000) n = n * 10 + (*s->at - '0');
    return n;
}

int32_t NumberAfterDigitSkip(DateScan* s) {
    SkipTo(s, IsDigit);
    return Number(s);
}

// Days from 1 January 1970 to the first of the given month (month 0-11 of `year`, proleptic
// Gregorian calendar), for any year.
int64_t DaysFromCivil(int64_t year, int64_t month) {
    year += month / 12;
    month %= 12;
    if (month < 0) {
        month += 12;
        year -= 1;
    }
    int64_t y = month < 2 ? year - 1 : year;
    int64_t m = month < 2 ? month + 13 : month + 1;  // March = 3 ... February = 14
    int64_t era = (y >= 0 ? y : y - 399) / 400;
    int64_t yoe = y - era * 400;
    int64_t doy = (153 * (m - 3) + 2) / 5;
    int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

}  // namespace

int HTTP_MonthFromName(const char* text) {
    static const char names[] = "janfebmaraprmayjunjulaugsepoctnovdec";
    if (!text) return -1;
    char m[3];
    for (int i = 0; i < 3; ++i) {
        char c = text[i];
        if (!IsLetter(c)) return -1;  // also stops at the end of a short text
        m[i] = (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
    }
    for (int i = 0; i < 12; ++i)
        if (names[3 * i] == m[0] && names[3 * i + 1] == m[1] && names[3 * i + 2] == m[2]) return i;
    return -1;
}

int32_t HTTP_ParseDate(const char* text) {
    if (!text) return 0;
    int32_t second = 0, minute = 0, hour = 0, day, month, year;
    DateScan s = {text, false};
    day = NumberAfterDigitSkip(&s);
    if (s.failed) return 0;

    DateScan letter = s;
    SkipTo(&letter, IsLetter);
    if (!letter.failed) {
        // "Sun, 06 Nov 1994 08:49:37 GMT" and "Sunday, 06-Nov-94 08:49:37 GMT"
        s = letter;
        month = HTTP_MonthFromName(s.at);
        year = NumberAfterDigitSkip(&s);
        SkipTo(&s, IsSpace);
        hour = NumberAfterDigitSkip(&s);
        SkipToChar(&s, ':');
        minute = NumberAfterDigitSkip(&s);
        SkipToChar(&s, ':');
        second = NumberAfterDigitSkip(&s);
    } else {
        // "Sun Nov  6 08:49:37 1994"
        s = {text, false};
        SkipTo(&s, IsSpace);
        SkipTo(&s, IsLetter);
        month = s.failed ? -1 : HTTP_MonthFromName(s.at);
        day = NumberAfterDigitSkip(&s);
        SkipTo(&s, IsSpace);
        hour = NumberAfterDigitSkip(&s);
        SkipToChar(&s, ':');
        minute = NumberAfterDigitSkip(&s);
        SkipToChar(&s, ':');
        second = NumberAfterDigitSkip(&s);
        SkipTo(&s, IsSpace);
        year = NumberAfterDigitSkip(&s);
    }
    if (s.failed || month < 0) return 0;

    // Two-digit years: 70-99 are 1970-1999, 00-69 are 2000-2069.
    int64_t full_year = year > 99 ? year : (year < 70 ? 2000 + year : 1900 + year);
    int64_t days = DaysFromCivil(full_year, month) + (day - 1);
    int64_t t = days * 86400 + (int64_t)hour * 3600 + (int64_t)minute * 60 + second;
    if (t > INT32_MAX) return INT32_MAX;
    if (t < INT32_MIN) return INT32_MIN;
    return (int32_t)t;
}

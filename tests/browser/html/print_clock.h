// The clock the printing tests give the header and footer macros.
#pragma once
#include <ctime>

// 5 January 1996, 15:07, local time.
inline time_t FifthOfJanuary(time_t*) {
    struct tm t = {};
    t.tm_year = 96;
    t.tm_mon = 0;
    t.tm_mday = 5;
    t.tm_hour = 15;
    t.tm_min = 7;
    t.tm_isdst = -1;
    return mktime(&t);
}

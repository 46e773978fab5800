// Points in time read in local time.
#include "platform/mfc/ctime.h"

// Converts between local calendar fields and the seconds in m_time by way of the C runtime. The
// constructors end in mktime; the getters go through Field, which breaks m_time down anew on each
// call and yields 0 if that fails.
CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST) {
    struct tm t = {};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // mktime carries excess fields over, so 32 January becomes 1 February, and returns -1 for a
    // time it cannot represent.
    m_time = mktime(&t);
}

CTime::CTime(const SYSTEMTIME& st, int nDST)
    : CTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, nDST) {}

CTime CTime::GetCurrentTime() { return CTime(time(nullptr)); }

struct tm* CTime::GetLocalTm(struct tm* ptm) const {
    if (!ptm) return nullptr;
    return localtime_s(ptm, &m_time) == 0 ? ptm : nullptr;
}

// The offset undoes tm's bases: a tm_year of 98 gives 1998, a tm_mon of 0 gives month 1.
int CTime::Field(int tm::*field, int offset) const {
    struct tm t;
    return GetLocalTm(&t) ? t.*field + offset : 0;
}

int CTime::GetYear() const { return Field(&tm::tm_year, 1900); }
int CTime::GetMonth() const { return Field(&tm::tm_mon, 1); }
int CTime::GetDay() const { return Field(&tm::tm_mday, 0); }
int CTime::GetHour() const { return Field(&tm::tm_hour, 0); }
int CTime::GetMinute() const { return Field(&tm::tm_min, 0); }
int CTime::GetSecond() const { return Field(&tm::tm_sec, 0); }
int CTime::GetDayOfWeek() const { return Field(&tm::tm_wday, 1); }

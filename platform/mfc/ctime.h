// A point in time (seconds since 1970, UTC), read in local time.
#pragma once
#include <ctime>

#include "platform/mfc/ctimespan.h"

// The system headers define GetCurrentTime as GetTickCount.
#ifdef GetCurrentTime
#undef GetCurrentTime
#endif

class CTime {
  public:
    CTime(time_t t = 0) : m_time(t) {}
    // Local time; the day-light-saving flag as mktime's (-1: let the system decide).
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);
    CTime(const SYSTEMTIME& st, int nDST = -1);

    static CTime GetCurrentTime();

    time_t GetTime() const { return m_time; }
    // The local time's fields, or NULL when the time cannot be represented.
    struct tm* GetLocalTm(struct tm* ptm) const;
    int GetYear() const;
    int GetMonth() const;  // 1 to 12
    int GetDay() const;    // 1 to 31
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const;  // 1 = Sunday

    CTimeSpan operator-(CTime t) const { return CTimeSpan(m_time - t.m_time); }
    CTime operator+(CTimeSpan s) const { return CTime(m_time + s.GetTotalSeconds()); }
    CTime operator-(CTimeSpan s) const { return CTime(m_time - s.GetTotalSeconds()); }
    bool operator==(CTime t) const { return m_time == t.m_time; }
    bool operator!=(CTime t) const { return m_time != t.m_time; }
    bool operator<(CTime t) const { return m_time < t.m_time; }
    bool operator>(CTime t) const { return m_time > t.m_time; }
    bool operator<=(CTime t) const { return m_time <= t.m_time; }
    bool operator>=(CTime t) const { return m_time >= t.m_time; }

  private:
    int Field(int tm::*field, int offset) const;
    time_t m_time;
};

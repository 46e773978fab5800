// A length of time in seconds.
#pragma once
#include <ctime>

#include "platform/mfc/cobject.h"

// Stores a signed number of seconds and splits it on demand. The GetTotal methods and GetDays
// divide the whole value; the others subtract the next larger unit from such a total.
class CTimeSpan {
  public:
    CTimeSpan(time_t t = 0) : m_timeSpan(t) {}
    // 1 day, 2 hours, 3 minutes and 4 seconds give 26 * 3600 + 180 + 4 = 93784.
    CTimeSpan(LONG lDays, int nHours, int nMins, int nSecs)
        : m_timeSpan(((time_t)lDays * 24 + nHours) * 3600 + (time_t)nMins * 60 + nSecs) {}

    LONG GetDays() const { return (LONG)(m_timeSpan / 86400); }
    LONG GetTotalHours() const { return (LONG)(m_timeSpan / 3600); }
    // For 93784 seconds: 26 total hours less 1 * 24 leaves 2. Division truncates toward zero, so a
    // span of -90 seconds reads as -1 minute and -30 seconds.
    int GetHours() const { return (int)(GetTotalHours() - GetDays() * 24); }
    LONG GetTotalMinutes() const { return (LONG)(m_timeSpan / 60); }
    int GetMinutes() const { return (int)(GetTotalMinutes() - GetTotalHours() * 60); }
    LONG GetTotalSeconds() const { return (LONG)m_timeSpan; }
    int GetSeconds() const { return (int)(GetTotalSeconds() - GetTotalMinutes() * 60); }

    CTimeSpan operator+(CTimeSpan o) const { return CTimeSpan(m_timeSpan + o.m_timeSpan); }
    CTimeSpan operator-(CTimeSpan o) const { return CTimeSpan(m_timeSpan - o.m_timeSpan); }
    bool operator==(CTimeSpan o) const { return m_timeSpan == o.m_timeSpan; }
    bool operator!=(CTimeSpan o) const { return m_timeSpan != o.m_timeSpan; }
    bool operator<(CTimeSpan o) const { return m_timeSpan < o.m_timeSpan; }
    bool operator>(CTimeSpan o) const { return m_timeSpan > o.m_timeSpan; }

  private:
    time_t m_timeSpan;
};

// The elapsed-time arithmetic of the Log page's LED displays.
#include "agents/manager/ledclock.h"

LedReading LedElapsed(CTimeSpan elapsed) {
    LONG seconds = elapsed.GetTotalSeconds();
    if (seconds < 0) seconds = 0;  // a clock set back shows no negative time
    LedReading r;
    LONG days = seconds / 86400;
    r.fDays = (float)days;
    r.nHours = (int)((seconds - days * 86400) / 3600);
    r.nMinutes = (int)((seconds - days * 86400 - r.nHours * 3600L) / 60);
    return r;
}

BOOL CLedClock::Update(CTime now) {
    if ((now - m_lastUpdate).GetTotalSeconds() < 60) return FALSE;
    m_reading = LedElapsed(now - m_start);
    m_lastUpdate = now;
    return TRUE;
}

// The Log page's clock: how long the manager has run, as days and hours:minutes.
#pragma once
#include "platform/mfc/ctime.h"

struct LedReading {
    float fDays = 0.0f;  // whole days
    int nHours = 0;
    int nMinutes = 0;
};

// Whole days (86400 s each), then whole hours and whole minutes of the rest.
LedReading LedElapsed(CTimeSpan elapsed);

// The reading changes at most once a minute: Update does nothing until 60 whole seconds have
// passed since the last change.
class CLedClock {
  public:
    explicit CLedClock(CTime start) : m_start(start), m_lastUpdate(start) {}
    // TRUE when the reading was updated.
    BOOL Update(CTime now);
    const LedReading& GetReading() const { return m_reading; }
    CTime GetStart() const { return m_start; }
    void SetReading(const LedReading& reading) { m_reading = reading; }

  private:
    CTime m_start;
    CTime m_lastUpdate;
    LedReading m_reading;
};

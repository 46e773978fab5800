// The reader of the audit log that the agent engine appends to: one event per line, fields
// separated by TABs (Date, Time, Source, Type, Message, Agent ID, Agent, From, Origin).
#pragma once
#include <string>

#include "platform/mfc/cobject.h"
#include "platform/mfc/cstring.h"

class CRegComponent;

class CAuditData : public CObject {
  public:
    enum Field { Date, Time, Source, Type, Message, AgentId, Agent, From, Origin, kFieldCount };
    // A line is read whole up to this length; the rest of a longer line is dropped.
    enum { kMaxLine = 4096 };

    // The log the Audit record names: its path, a backslash, its LogFile property. Nothing is
    // read when the record does not load.
    CAuditData();
    // A given log (tests, or a caller that has the path).
    explicit CAuditData(LPCSTR lpszLogPath);

    // The fields of the next line that has at least five, joined by TABs (five or nine of them);
    // empty when nothing more can be read. Lines with fewer fields are passed over. A log
    // shorter than the read position was rotated and is read again from its start.
    CString ReadNextEntry();
    // The fields of one line joined by TABs: empty for fewer than five fields, the first five
    // for fewer than nine, else all nine (the ninth runs to the end of the line).
    CString SplitLine(LPCSTR lpszLine);

    const CString& GetField(int nField) const { return m_fields[nField]; }
    const CString& GetLogPath() const { return m_strLogPath; }
    DWORD GetReadPosition() const { return m_dwPosition; }

    // path + "\" + LogFile of a loaded Audit record.
    static CString LogPathOf(const CRegComponent& audit);

  private:
    class LogSource;
    DWORD m_dwPosition = 0;
    CString m_strLogPath;
    CString m_fields[kFieldCount];
    std::string m_cache;  // the chunk of the log read last, from m_dwCacheStart
    DWORD m_dwCacheStart = 0;
};

// Trimming the Log page to its newest rows, and the tab-separated table the kept rows go to.
// The engine's log itself is never rewritten.
#pragma once
#include "platform/mfc/cstringlist.h"

class CRegComponent;

// The fewest rows logtotmsg may keep; a smaller or missing setting trims nothing.
enum { kMinLogRows = 100 };

// How many of the oldest rows go so that nLimit remain; 0 when the limit is missing (bHaveLimit
// FALSE) or below 100, or when there are not more rows than that.
int LogTrimCount(int nRows, BOOL bHaveLimit, int nLimit);
// The same with the limit read from the AgentMgr record's logtotmsg.
int LogTrimCount(int nRows, const CRegComponent& agentMgr);

// The table the kept rows are written to: LogFile's name with the extension ".tbl" in the
// directory given (the manager's start directory). Empty when LogFile is empty. A log that is
// itself a .tbl file gets ".tbl" added instead, so the table is never the log.
CString LogTableFile(LPCSTR lpszLogFile, LPCSTR lpszDirectory);

// Writes one line per row (cells separated by TABs, as given), CR LF ended, through
// "<file>.new" and a rename. FALSE when the file could not be written; the old one is then kept.
BOOL WriteTableFile(LPCSTR lpszFile, const CStringList& rows);

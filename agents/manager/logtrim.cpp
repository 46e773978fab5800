// The Log page's trim: how many rows go, and the .tbl file the rest is saved to.
#include "agents/manager/logtrim.h"

#include <string>

#include "agents/common/regcomponent.h"
#include "agents/manager/managerfiles.h"

// With a limit of 1000, 1500 rows give 500 to drop and 1000 rows give 0; a limit of 99 gives 0
// however many rows there are.
int LogTrimCount(int nRows, BOOL bHaveLimit, int nLimit) {
    if (!bHaveLimit || nLimit < kMinLogRows || nRows <= nLimit) return 0;
    return nRows - nLimit;
}

int LogTrimCount(int nRows, const CRegComponent& agentMgr) {
    int limit = 0;
    BOOL found = agentMgr.GetIntProperty("logtotmsg", limit);
    return LogTrimCount(nRows, found, limit);
}

CString LogTableFile(LPCSTR lpszLogFile, LPCSTR lpszDirectory) {
    CString log(lpszLogFile);
    if (log.IsEmpty()) return log;
    char name[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(log, nullptr, nullptr, name, ext);
    CString dir(lpszDirectory);
    // An empty directory gets no backslash, which would turn the bare name into a path at the root
    // of the drive.
    if (!dir.IsEmpty() && dir.Right(1) != "\\") dir += '\\';
    // The comparison ignores case, so "agent.TBL" becomes "agent.TBL.tbl", while "agent.log"
    // becomes "agent.tbl".
    if (CString(ext).CompareNoCase(".tbl") == 0) return dir + name + ext + ".tbl";
    return dir + name + ".tbl";
}

BOOL WriteTableFile(LPCSTR lpszFile, const CStringList& rows) {
    std::string text;
    // An empty list leaves the text empty, and the table is then replaced by an empty file.
    for (POSITION p = rows.GetHeadPosition(); p;) text += rows.GetNext(p).str() + "\r\n";
    return ReplaceFileContents(lpszFile, text.data(), (DWORD)text.size());
}

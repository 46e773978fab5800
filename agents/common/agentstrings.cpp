// String-table texts of the program that links the shared classes, with built-in fallbacks.
#include "agents/common/agentstrings.h"

const char kAgentRootKey[] = "Software\\TarvikSoftware\\Wisplet";
const char kBackupTimeFormat[] = "  %m/%d/%y %H:%M:%S";

CString LoadAgentString(UINT nID, LPCSTR lpszDefault) {
    CString text;
    if (!text.LoadString(nID)) text = lpszDefault;
    return text;
}

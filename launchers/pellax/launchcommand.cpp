// The agent engine's arguments built from pellax's command line.
#include "launchers/pellax/launchcommand.h"

const char kPellaxMutexName[] = "TarvikPellaxLauncher";

BOOL BuildEngineArguments(LPCSTR lpszCmdLine, CString& rArguments) {
    CString file(lpszCmdLine ? lpszCmdLine : "");
    file.TrimLeft();
    file.TrimRight();
    // The shell quotes names with blanks.
    if (file.GetLength() >= 2 && file[0] == '"' && file[file.GetLength() - 1] == '"')
        file = file.Mid(1, file.GetLength() - 2);
    if (file.IsEmpty()) return FALSE;
    if (file.Find("lean.stp") >= 0) {
        rArguments = "lean.stp";
        return TRUE;
    }
    if (file.Find("dca.stp") >= 0) {
        rArguments = "la.stp cic";
        return TRUE;
    }
    int start = file.ReverseFind('\\') + 1;
    int stp = file.Find(".stp", start);
    if (stp < 0) return FALSE;  // no ".stp", or only in a directory's name
    CString base = file.Mid(start, stp - start);
    if (base.IsEmpty() || base.Find('"') >= 0) return FALSE;
    rArguments = "la.stp \"" + base + "\"";
    return TRUE;
}

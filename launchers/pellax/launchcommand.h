// The agent engine's arguments for an agent file named on the command line.
#pragma once
#include "platform/mfc/cstring.h"

// The first that the command line contains (case-sensitive): "lean.stp" gives "lean.stp";
// "dca.stp" gives "la.stp cic"; ".stp" in the file's name gives la.stp and the name up to
// ".stp", quoted as one argument. FALSE when none applies.
BOOL BuildEngineArguments(LPCSTR lpszCmdLine, CString& rArguments);

// Held while pellax runs; a second start that finds it does nothing.
extern const char kPellaxMutexName[];

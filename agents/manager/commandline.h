// Command lines built from registry and engine data, quoted argument by argument so that a blank
// or a quote in a value stays inside its argument.
#pragma once
#include "platform/mfc/cstring.h"

// The argument in double quotes, as the C runtime's and CommandLineToArgvW's parsing reads it
// back: quotes escaped, backslashes before a quote or the closing quote doubled.
CString QuoteArgument(LPCSTR lpszArgument);

// TRUE for a name of a file in a given directory: not empty, no drive, no directory of its own,
// no "..", and not ".".
BOOL IsPlainFileName(LPCSTR lpszName);

// The command line that opens an agent's latest result in the viewer of its content type:
// the viewer program (ComposePath of the viewer's path and component), each blank-separated
// word of the prefix, and the result file in the agent's results directory. A prefix that does
// not end in a blank is glued to the result file, as one argument. Empty when there is no
// viewer, no results directory, or the result file is not a plain file name.
CString ResultsCommandLine(LPCSTR lpszViewerPath, LPCSTR lpszViewerComponent, LPCSTR lpszPrefix,
                           LPCSTR lpszResultPath, LPCSTR lpszResultFile);

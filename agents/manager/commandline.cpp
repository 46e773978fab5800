// Quoting command-line arguments and the Results command.
#include "agents/manager/commandline.h"

#include "agents/common/registrykey.h"

// Builds command lines whose arguments survive parsing whole. ResultsCommandLine resolves the
// viewer and the result file, then passes each piece through QuoteArgument. Backslashes are
// counted and held back until the next character shows whether they must be doubled.
CString QuoteArgument(LPCSTR lpszArgument) {
    CString arg(lpszArgument);
    CString quoted = "\"";
    int backslashes = 0;
    for (int i = 0; i < arg.GetLength(); ++i) {
        char c = arg[i];
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // One backslash before a quote becomes 1 * 2 + 1 = 3: two stand for the backslash, the
        // third escapes the quote. Before other characters the count stays as it was.
        if (c == '"') backslashes = backslashes * 2 + 1;
        quoted += CString('\\', backslashes);
        backslashes = 0;
        quoted += c;
    }
    quoted += CString('\\', backslashes * 2);
    return quoted + "\"";
}

BOOL IsPlainFileName(LPCSTR lpszName) {
    CString name(lpszName);
    if (name.IsEmpty() || name == "." || name.Find("..") >= 0) return FALSE;
    return name.FindOneOf(":\\/") < 0;
}

CString ResultsCommandLine(LPCSTR lpszViewerPath, LPCSTR lpszViewerComponent, LPCSTR lpszPrefix,
                           LPCSTR lpszResultPath, LPCSTR lpszResultFile) {
    CString viewer = CRegistryKey::ComposePath(lpszViewerPath, lpszViewerComponent);
    CString dir(lpszResultPath);
    if (viewer.IsEmpty() || dir.IsEmpty() || !IsPlainFileName(lpszResultFile)) return CString();
    CString result = CRegistryKey::ComposePath(dir, lpszResultFile);

    CString command = QuoteArgument(viewer);
    CString prefix(lpszPrefix), word;
    for (int i = 0; i < prefix.GetLength(); ++i) {
        if (prefix[i] != ' ' && prefix[i] != '\t') {
            word += prefix[i];
        } else if (!word.IsEmpty()) {
            command += " " + QuoteArgument(word);
            word.Empty();
        }
    }
    // What is left of the prefix runs into the file name.
    return command + " " + QuoteArgument(word + result);
}

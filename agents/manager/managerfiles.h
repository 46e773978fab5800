// Where the manager's own files live: names without a directory are the start directory's, and
// files are replaced through "<name>.new" so that a failed write never leaves a cut file.
#pragma once
#include "platform/mfc/cstring.h"

// The directory the manager started in, with a closing backslash. Taken before the program's
// main function runs, so file dialogs that move the current directory do not change it.
CString ManagerStartDirectory();
// For tests and for an application that knows better; an empty text takes the current directory.
void SetManagerStartDirectory(LPCSTR lpszDirectory);

// The directory of the program's own file, with a closing backslash: the libraries the manager
// loads come only from there.
CString ProgramDirectory();

// TRUE when the name holds a drive or a directory of its own.
BOOL HasDirectory(LPCSTR lpszName);
// The name as it is when it holds a drive or directory, else in the start directory.
CString ResolveManagerFile(LPCSTR lpszName);

// Writes the bytes to "<path>.new" and renames that over the path. On any failure the .new file
// is removed and the old file is left as it was.
BOOL ReplaceFileContents(LPCSTR lpszPath, const void* lpData, DWORD dwSize);
// Renames a finished "<path>.new" over the path; removes it when that fails.
BOOL CommitNewFile(LPCSTR lpszPath);
CString NewFileName(LPCSTR lpszPath);

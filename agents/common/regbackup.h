// Restoring the agent registry tree from a REGEDIT backup.
#pragma once
#include "platform/mfc/cstring.h"

// The backup file: a name without a directory is the program directory's; "1sttime.reg" there
// when the name is empty or names no file. Empty when there is no such file either.
CString ResolveBackupFile(LPCSTR lpszFile);

// Replaces the tree at lpszRootPath (below HKEY_CLASSES_ROOT) by the backup's: the tree is
// deleted and regedit imports the file, waited for. FALSE, with nothing deleted, when there is
// no backup or it is not a REGEDIT (or REGEDIT4) file; FALSE when regedit fails or leaves no tree.
BOOL RestoreRegistry(LPCSTR lpszFile, LPCSTR lpszRootPath);

// The REGEDIT backups of the agent registry tree, kept in the program directory where
// RestoreRegistry looks for them. A backup is written to "<name>.new" and renamed over the old
// one only when the export completed, so a failed export keeps the previous backup.
#pragma once
#include "platform/mfc/cstring.h"

extern const char kFirstBackup[];   // "1sttime.reg": the tree as the first start found it
extern const char kLastBackup[];    // "lasttime.reg": the tree at the last exit
extern const char kSafetyBackup[];  // "safety.reg": the tree just before a restore

// The name as it is when it holds a drive or directory, else in the program directory.
CString BackupFilePath(LPCSTR lpszName);

// Exports the tree at the root path (below HKEY_CLASSES_ROOT) to the file through
// "<file>.new". FALSE, with the old file untouched, when the tree cannot be opened or the export
// or the rename failed.
BOOL ExportBackup(LPCSTR lpszRootPath, LPCSTR lpszFile);
// 1sttime.reg once: TRUE when it exists or was written now.
BOOL WriteFirstBackup(LPCSTR lpszRootPath);
// lasttime.reg at every exit.
BOOL WriteLastBackup(LPCSTR lpszRootPath);

// Replaces the tree by the backup's (the name as RestoreRegistry resolves it). A safety export
// is taken first; when the restore fails (regedit fails, or a key the backup names is not back)
// the safety export is imported again, so a tree that existed is as it was before. FALSE when
// the tree was not replaced; nothing is touched when there is no backup or the safety export
// cannot be taken.
BOOL RestoreBackup(LPCSTR lpszFile, LPCSTR lpszRootPath);
// TRUE when every key the REGEDIT file names at or below the root path exists.
BOOL BackupKeysPresent(LPCSTR lpszFile, LPCSTR lpszRootPath);

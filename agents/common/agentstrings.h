// Texts that the agent programs keep in their string tables. Shared code looks them up by the
// owning program's id and falls back to the built-in text when the program does not carry it.
#pragma once
#include "platform/mfc/cstring.h"

CString LoadAgentString(UINT nID, LPCSTR lpszDefault);

// The manager's string ids that the shared classes use.
enum : UINT {
    IDS_AGENT_ROOT = 105,  // "Software\TarvikSoftware\Wisplet"
    IDS_BACKUP_TIME_FORMAT = 259,
    IDS_TIME_AM = 260,
    IDS_TIME_PM = 261,
    IDS_DIR_MULTIPLE_PERIODS = 265,
    IDS_DIR_BAD_CHARACTERS = 266,
};

extern const char kAgentRootKey[];      // the text of IDS_AGENT_ROOT
extern const char kBackupTimeFormat[];  // the text of IDS_BACKUP_TIME_FORMAT

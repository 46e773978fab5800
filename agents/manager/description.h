// The agents' description file dscrptn.zlm: 271-byte records, no header, in the order of first
// registration. A record is the key (16 bytes, zero-terminated and zero-padded) and the
// description (255 bytes, zero-padded; no terminator when it fills the field).
#pragma once
#include "platform/mfc/cstring.h"

class CRegComponent;

extern const char kDescriptionFile[];  // "dscrptn.zlm"
enum { kDescriptionKeySize = 16, kDescriptionTextSize = 255, kDescriptionRecordSize = 271 };

// TRUE for a key the key field holds with its terminator: 1 to 15 characters.
BOOL DescriptionKeyFits(LPCSTR lpszKey);

// The description of the key, or empty. A key that does not fit is never looked up, so it
// cannot match a record of a shorter key with the same start.
CString ReadDescription(LPCSTR lpszFile, LPCSTR lpszKey);
// Replaces the key's record in place, or appends one; creates the file. A description is cut to
// 255 characters. FALSE for a key that does not fit, or when the file cannot be written.
BOOL WriteDescription(LPCSTR lpszFile, LPCSTR lpszKey, LPCSTR lpszDescription);

// An agent's description wherever it is kept: in the file for a key that fits, else in the
// agent record's "description" property (which the caller saves with the record).
CString LoadAgentDescription(LPCSTR lpszFile, LPCSTR lpszKey, const CRegComponent& agent);
BOOL StoreAgentDescription(LPCSTR lpszFile, LPCSTR lpszKey, LPCSTR lpszDescription,
                           CRegComponent& agent);

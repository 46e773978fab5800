// A data-exchange check for a directory name of the 8.3 form (used while saving only).
#pragma once
#include "platform/mfc/cdataexchange.h"
#include "platform/mfc/cstring.h"

void ValidateDirectoryName(CDataExchange* pDX, const CString& name);

extern const char kDirMultiplePeriodsText[];
extern const char kDirBadCharactersText[];

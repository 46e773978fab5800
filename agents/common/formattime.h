// Local time as text by a "%"-code format (see the .cpp for the codes).
#pragma once
#include "platform/mfc/cstring.h"
#include "platform/mfc/ctime.h"

CString FormatTime(LPCSTR lpszFormat, const CTime& time);

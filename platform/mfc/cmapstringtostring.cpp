#include "platform/mfc/cmapstringtostring.h"

IMPLEMENT_DYNAMIC(CMapStringToString, CObject)

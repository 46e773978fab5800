#include "platform/mfc/cmapstringtoob.h"

IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)

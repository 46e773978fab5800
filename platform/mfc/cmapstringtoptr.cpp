#include "platform/mfc/cmapstringtoptr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)

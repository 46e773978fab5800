// The text-to-pointer map's run-time class; the rest is in MapBase.
#include "platform/mfc/cmapstringtoptr.h"

IMPLEMENT_DYNAMIC(CMapStringToPtr, CObject)

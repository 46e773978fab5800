// The text-to-object map's run-time class; the rest is in MapBase.
#include "platform/mfc/cmapstringtoob.h"

IMPLEMENT_DYNAMIC(CMapStringToOb, CObject)

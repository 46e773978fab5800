// The text-to-text map's run-time class; the rest is in MapBase.
#include "platform/mfc/cmapstringtostring.h"

IMPLEMENT_DYNAMIC(CMapStringToString, CObject)

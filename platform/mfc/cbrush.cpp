// The brush's run-time class; the rest is inline.
#include "platform/mfc/cbrush.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

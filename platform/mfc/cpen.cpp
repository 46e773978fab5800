// The pen's run-time class; the rest is inline.
#include "platform/mfc/cpen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

// The static control's run-time class; the rest is inline.
#include "platform/mfc/cstatic.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

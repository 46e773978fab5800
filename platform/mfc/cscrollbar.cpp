// The scroll bar's run-time class; the rest is inline.
#include "platform/mfc/cscrollbar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

// The button's run-time class; the rest is inline.
#include "platform/mfc/cbutton.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

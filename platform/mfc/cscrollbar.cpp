#include "platform/mfc/cscrollbar.h"

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

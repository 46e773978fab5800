// The edit control's run-time class; the rest is inline.
#include "platform/mfc/cedit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

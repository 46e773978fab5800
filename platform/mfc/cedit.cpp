#include "platform/mfc/cedit.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)

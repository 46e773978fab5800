#include "platform/mfc/cstatic.h"

IMPLEMENT_DYNAMIC(CStatic, CWnd)

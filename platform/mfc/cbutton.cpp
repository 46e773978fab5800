#include "platform/mfc/cbutton.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

// The DWORD array's run-time class; the rest is in ArrayBase.
#include "platform/mfc/cdwordarray.h"

IMPLEMENT_DYNAMIC(CDWordArray, CObject)

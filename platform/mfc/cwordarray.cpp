// The WORD array's run-time class; the rest is in ArrayBase.
#include "platform/mfc/cwordarray.h"

IMPLEMENT_DYNAMIC(CWordArray, CObject)

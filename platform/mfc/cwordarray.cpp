#include "platform/mfc/cwordarray.h"

IMPLEMENT_DYNAMIC(CWordArray, CObject)

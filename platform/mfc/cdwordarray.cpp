#include "platform/mfc/cdwordarray.h"

IMPLEMENT_DYNAMIC(CDWordArray, CObject)

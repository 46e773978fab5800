#include "platform/mfc/cpen.h"

IMPLEMENT_DYNAMIC(CPen, CGdiObject)

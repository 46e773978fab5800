#include "platform/mfc/cbrush.h"

IMPLEMENT_DYNAMIC(CBrush, CGdiObject)

// CTimeSpan is all inline; this file keeps the one-pair-per-class layout.
#include "platform/mfc/ctimespan.h"

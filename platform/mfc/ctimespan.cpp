#include "platform/mfc/ctimespan.h"
// CTimeSpan is all inline; this file keeps the one-pair-per-class layout.

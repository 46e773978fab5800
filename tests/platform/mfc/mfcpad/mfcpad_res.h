// Resource ids of the class library's GUI test program.
#pragma once
#include "platform/mfc/stdids.h"

#define IDR_MAINFRAME 2
#define ID_INDICATOR_LINE 0x8200  // the status pane of the caret's line

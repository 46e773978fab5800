// Resource ids of the class library's test programs.
#pragma once
#include "platform/mfc/stdids.h"

#define IDR_TESTFRAME 100
#define ID_TEST_ALL 0x8101       // handled by the view, the document, the frame and the program
#define ID_TEST_DOC 0x8102       // by the document, the frame and the program
#define ID_TEST_FRAME 0x8103     // by the frame and the program
#define ID_TEST_APP 0x8104       // by the program
#define ID_TEST_OFF 0x8105       // disabled by the document's update handler, run by the frame's
#define ID_TEST_CHECK 0x8106     // checked by the view's update handler
#define ID_TEST_NONE 0x8107      // no handler anywhere
#define ID_TEST_PROMPT 0x8108    // has a status-bar prompt
#define ID_TEST_PANE 0x8109      // a status pane whose text the frame's update handler sets
#define ID_TEST_TEMPLATE 0x810A  // handled by the document template
#define ID_TEST_BAR_EDIT 0x810B  // an edit field in the toolbar

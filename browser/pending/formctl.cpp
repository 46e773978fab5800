// Form controls keep their own window procedures (no document-window keys or scrolling).
#include "browser/shell/docwin.h"

void GDOC_SubclassTextField(HWND) {}
void GDOC_SubclassButton(HWND) {}
void GDOC_SubclassList(HWND) {}
void GDOC_SubclassCombo(HWND) {}

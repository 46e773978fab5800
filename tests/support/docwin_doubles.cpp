#include "support/docwin_doubles.h"

#include "browser/shell/docwin.h"

namespace docwindoubles {
std::vector<std::pair<std::string, HWND>> subclassed;
void Reset() { subclassed.clear(); }
}  // namespace docwindoubles

void GDOC_SubclassTextField(HWND control) { docwindoubles::subclassed.push_back({"text", control}); }
void GDOC_SubclassButton(HWND control) { docwindoubles::subclassed.push_back({"button", control}); }
void GDOC_SubclassList(HWND control) { docwindoubles::subclassed.push_back({"list", control}); }
void GDOC_SubclassCombo(HWND control) { docwindoubles::subclassed.push_back({"combo", control}); }

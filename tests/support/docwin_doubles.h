// Recording stand-ins for the document window's form-control procedures, for the engine's tests
// (the shell's tests set them aside to run its own).
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

struct WindowContext;

namespace docwindoubles {
// (procedure kind, control): "text", "button", "list" or "combo", in call order.
extern std::vector<std::pair<std::string, HWND>> subclassed;
// Every size asked of a subclassed control, in order, also the ones the control asks of itself
// (list boxes keep to whole items, combo boxes to their field).
std::vector<SIZE> RequestedSizes(HWND control);
void Reset();
// A placing of the form controls that runs after each counted call (the shell's, in its tests).
void PlaceAlso(void (*place)(WindowContext* window));
}  // namespace docwindoubles

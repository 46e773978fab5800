// Recording stand-ins for the document window's form-control procedures, not built yet.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace docwindoubles {
// (procedure kind, control): "text", "button", "list" or "combo", in call order.
extern std::vector<std::pair<std::string, HWND>> subclassed;
void Reset();
}  // namespace docwindoubles

// The one error reporter: a string-table message with up to two text arguments, shown in the
// Errors window of a browser window.
#pragma once
#include <cstddef>

#include "browser/resource.h"

struct WindowContext;

void Err_Report(WindowContext* window, int message, const char* first, const char* second);
void Err_ShowNow(WindowContext* window, int message, const char* first, const char* second);
void Err_Show(WindowContext* window, int message, const char* first, const char* second);

// Formats a message text: each "%s" takes the next argument, "%%" is a percent sign, anything
// else is copied as it stands. The result always fits `size` bytes with its terminator.
void Err_Format(char* out, size_t size, const char* text, const char* first, const char* second);

// Test seam: when set, formatted reports go to the hook instead of an Errors window.
typedef void (*Err_Hook)(WindowContext* window, int message, const char* first, const char* second,
                         const char* text);
void Err_SetHook(Err_Hook hook);

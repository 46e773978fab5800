// The one error reporter: a string-table message with up to two text arguments.
#pragma once

struct WindowContext;

enum { ERR_TEXT = 20054, ERR_NO_MEMORY = 20055 };

void Err_Report(WindowContext* window, int message, const char* first, const char* second);

// A window's progress stack; its top entry is shown in the status bar and gives the busy level.
#pragma once
#include <cstdint>

struct WindowContext;

void Progress_Push(WindowContext* window, int level, const char* text);
void Progress_Pop(WindowContext* window);
void Progress_SetText(WindowContext* window, int level, const char* text);
int Progress_GetLevel(WindowContext* window);
// Sets the level of the top `count` entries (fewer when the stack is shorter).
void Progress_SetLevel(WindowContext* window, int level, int count);

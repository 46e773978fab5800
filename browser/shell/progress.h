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
// The gauge of the top entry: it shows current / divisor as a percentage from low to high.
void Progress_SetRange(WindowContext* window, int32_t low, int32_t high, int32_t divisor);
// Moves the top entry's gauge; it is redrawn only when its percentage grows.
void Progress_Update(WindowContext* window, int32_t current);

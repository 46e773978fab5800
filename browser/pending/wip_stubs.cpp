// Temporary: functions of modules that other developers are building now. Each goes when its
// real definition lands.
#include "browser/shell/progress.h"

void Progress_Push(WindowContext*, int, const char*) {}
void Progress_Pop(WindowContext*) {}
void Progress_SetText(WindowContext*, int, const char*) {}
int Progress_GetLevel(WindowContext*) { return 0; }
void Progress_SetLevel(WindowContext*, int, int) {}
void Progress_SetRange(WindowContext*, int32_t, int32_t, int32_t) {}
int32_t Progress_Update(WindowContext*, int32_t) { return 0; }
int Status_SetText(WindowContext*, const char*) { return 1; }
int BHBar_RegisterClass() { return 1; }
int BHBar_Create(HWND) { return 1; }
int BHBar_CreateFont() { return 1; }

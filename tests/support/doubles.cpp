#include "support/doubles.h"

#include "browser/core/err.h"
#include "browser/shell/progress.h"
#include "browser/shell/toolbar.h"

namespace doubles {
std::vector<ErrCall> errors;
std::vector<ProgressCall> progress;
int progress_level;
std::vector<std::pair<WindowContext*, int>> globe;
std::map<WindowContext*, int> globe_on;

void Reset() {
    errors.clear();
    progress.clear();
    progress_level = 0;
    globe.clear();
    globe_on.clear();
}
}  // namespace doubles

static void RecordError(WindowContext* window, int message, const char* first, const char* second,
                        const char* text) {
    doubles::errors.push_back({window, message, first ? first : "", second ? second : "", text});
}
void doubles::HookErrors() { Err_SetHook(RecordError); }
static const bool s_hooked = (doubles::HookErrors(), true);

void Progress_Push(WindowContext* w, int level, const char* text) {
    doubles::progress.push_back({w, "push", level, text ? text : ""});
}
void Progress_Pop(WindowContext* w) { doubles::progress.push_back({w, "pop", 0, ""}); }
void Progress_SetText(WindowContext* w, int level, const char* text) {
    doubles::progress.push_back({w, "text", level, text ? text : ""});
}
int Progress_GetLevel(WindowContext*) { return doubles::progress_level; }
void Progress_SetLevel(WindowContext* w, int level, int count) {
    doubles::progress.push_back({w, "level", level, std::to_string(count)});
    doubles::progress_level = level;
}
// Recorded as "range" (level: the divisor, text: "low..high") and "update" (level: the value).
void Progress_SetRange(WindowContext* w, int32_t low, int32_t high, int32_t divisor) {
    doubles::progress.push_back(
        {w, "range", (int)divisor, std::to_string(low) + ".." + std::to_string(high)});
}
int32_t Progress_Update(WindowContext* w, int32_t current) {
    doubles::progress.push_back({w, "update", (int)current, ""});
    return current;
}


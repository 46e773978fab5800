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

// The progress stack's calls are recorded, in place of the real stack, by every test program
// but the stack's own tests (which turn the hooks off).
static void Push(WindowContext* w, int level, const char* text) {
    doubles::progress.push_back({w, "push", level, text ? text : ""});
}
static void Pop(WindowContext* w) { doubles::progress.push_back({w, "pop", 0, ""}); }
static void SetText(WindowContext* w, int level, const char* text) {
    doubles::progress.push_back({w, "text", level, text ? text : ""});
}
static int GetLevel(WindowContext*) { return doubles::progress_level; }
static void SetLevel(WindowContext* w, int level, int count) {
    doubles::progress.push_back({w, "level", level, std::to_string(count)});
    doubles::progress_level = level;
}
// Recorded as "range" (level: the divisor, text: "low..high") and "update" (level: the value).
static void SetRange(WindowContext* w, int32_t low, int32_t high, int32_t divisor) {
    doubles::progress.push_back(
        {w, "range", (int)divisor, std::to_string(low) + ".." + std::to_string(high)});
}
static int32_t Update(WindowContext* w, int32_t current) {
    doubles::progress.push_back({w, "update", (int)current, ""});
    return current;
}
const Progress_Hooks doubles::progress_hooks = {Push, Pop, SetText, GetLevel, SetLevel, SetRange, Update};
static const bool s_progressHooked = (Progress_SetHooks(&doubles::progress_hooks), true);

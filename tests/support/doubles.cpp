// Recorders in place of the shell and network services that the modules under test call.
#include "support/doubles.h"

#include "browser/core/err.h"
#include "support/tables.h"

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
// (the stack's own tests set these entries aside).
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
// The settings as they stand: the colours, and the file names taken as full paths.
static COLORREF TextColor() { return Prefs.text_color; }
static COLORREF BackgroundColor() { return Prefs.background_color; }
static void HotlistPath(char* out) { lstrcpynA(out, Prefs.hotlist_file, MAX_PATH); }
static void HistoryPath(char* out) { lstrcpynA(out, Prefs.globhist_file, MAX_PATH); }

static const bool s_recorded = [] {
    ShellServices& s = tables::Shell();
    ShellServices& settings = tables::ShellFallback();
    settings.Prefs_GetTextColor = TextColor;
    settings.Prefs_GetBackgroundColor = BackgroundColor;
    settings.Prefs_GetHotlistPath = HotlistPath;
    settings.Prefs_GetHistoryPath = HistoryPath;
    s.Progress_Push = Push;
    s.Progress_Pop = Pop;
    s.Progress_SetText = SetText;
    s.Progress_GetLevel = GetLevel;
    s.Progress_SetLevel = SetLevel;
    s.Progress_SetRange = SetRange;
    s.Progress_Update = Update;
    tables::Apply();
    return true;
}();

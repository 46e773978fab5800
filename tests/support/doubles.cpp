#include "support/doubles.h"

#include <cstdio>

#include "browser/core/err.h"
#include "browser/net/wsock.h"
#include "browser/shell/helpers.h"
#include "browser/shell/progress.h"
#include "browser/shell/toolbar.h"

namespace doubles {
std::vector<ErrCall> errors;
int wsock_close_all;
std::vector<ProgressCall> progress;
std::vector<std::pair<WindowContext*, int>> globe;

void Reset() {
    errors.clear();
    wsock_close_all = 0;
    progress.clear();
    globe.clear();
}
}  // namespace doubles

void Err_Report(WindowContext* window, int message, const char* first, const char* second) {
    doubles::errors.push_back({window, message, first ? first : "", second ? second : ""});
}

void WSock_CloseAll() { ++doubles::wsock_close_all; }

void Progress_Push(WindowContext* w, int level, const char* text) {
    doubles::progress.push_back({w, "push", level, text ? text : ""});
}
void Progress_Pop(WindowContext* w) { doubles::progress.push_back({w, "pop", 0, ""}); }
void Progress_SetText(WindowContext* w, int level, const char* text) {
    doubles::progress.push_back({w, "text", level, text ? text : ""});
}
int Progress_GetLevel(WindowContext*) { return 0; }

int TBar_AnimateGlobe(WindowContext* w, int on) {
    doubles::globe.push_back({w, on});
    return 0;
}

const char* App_LoadString(int id) {
    static char buffer[256];
    snprintf(buffer, sizeof buffer, "string %d", id);
    if (id == IDS_WAITING_MODAL) snprintf(buffer, sizeof buffer, "Waiting on Modal Dialog Semaphore");
    return buffer;
}

void App_ReportError(WindowContext* window, int id, const char* first, const char*) {
    Err_Report(window, id, first, nullptr);
}

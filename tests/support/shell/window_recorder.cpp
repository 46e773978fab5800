// Recorders for the tests that build browser windows: a plain status bar and the closing of one
// window, each set aside by the tests of its own module.
#include "support/shell/window_recorder.h"

#include "browser/core/window.h"
#include "browser/shell/app.h"
#include "browser/shell/progress.h"

namespace windowrecorder {
bool status_bar_fails;
std::vector<WindowContext*> plan_closed;
void Reset() {
    status_bar_fails = false;
    plan_closed.clear();
}
}  // namespace windowrecorder

// In the frame's tests the status bar is a plain child along the bottom of the frame, as tall
// as the status bar (the bar's own tests set the hook aside).
static int PlainStatusBar(HWND frame) {
    if (windowrecorder::status_bar_fails) return 0;
    WindowContext* w = (WindowContext*)GetWindowLongPtrA(frame, 0);
    RECT client;
    GetClientRect(frame, &client);
    w->status_bar = CreateWindowA(
        "STATIC", "", WS_CHILD | WS_VISIBLE, 0, client.bottom - App.status_bar_height, client.right,
        App.status_bar_height, frame, (HMENU)(INT_PTR)32625, nullptr, nullptr);
    return w->status_bar != nullptr;
}
static const bool s_statusBarPlain = (BHBar_SetCreateHook(PlainStatusBar), true);
// Plan_close only records in the tests that build windows; close_test sets the hook aside.
static int RecordPlanClose(WindowContext* w) {
    windowrecorder::plan_closed.push_back(w);
    return 0;
}
static const bool s_planCloseRecorded = (App_SetPlanCloseHook(RecordPlanClose), true);

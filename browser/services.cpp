// The forwarders of the shell's services, their defaults and the program's two records. Built
// as a library of its own, so the engine and its tests link without the shell.
#include "browser/services.h"

AppGlobals App;
Preferences Prefs;

bool Dlg_TrackActive(HWND dlg, UINT msg, WPARAM wParam, INT_PTR* result) {
    switch (msg) {
        case WM_INITDIALOG:
            App.active_dialog = dlg;
            break;
        case WM_ACTIVATE:
            App.active_dialog = LOWORD(wParam) == WA_INACTIVE ? nullptr : dlg;
            *result = FALSE;
            return true;
        case WM_DESTROY:
        case WM_NCDESTROY:
            if (App.active_dialog == dlg) App.active_dialog = nullptr;
            break;
    }
    return false;
}

namespace {
// The string table is the program's own, so its texts need no shell: the default serves them.
// A ring of buffers: a caller may still hold the text of one of the previous calls.
char s_strings[8][256];
int s_next;
const char* LoadText(int id) {
    char* buffer = s_strings[s_next];
    s_next = (s_next + 1) % 8;
    if (LoadStringA(App.instance, (UINT)id, buffer, sizeof s_strings[0]) <= 0) buffer[0] = 0;
    return buffer;
}
void EmptyPath(char* out) {
    if (out) out[0] = '\0';
}
uint32_t EmptyTempDir(uint32_t size, int, char* out) {
    if (out && size) out[0] = '\0';
    return 0;
}
// Starting a program needs no window of the shell either.
int RunProgram(const char* command_line) {
    if (!command_line || !*command_line) return 1;
    return WinExec(command_line, SW_SHOWNORMAL) < 32 ? 1 : 0;
}
// Without a shell nothing modal can run: the call is refused.
int RefuseModalCall(WindowContext*, int32_t state, void** data) {
    ModalCallRequest* request = data ? static_cast<ModalCallRequest*>(*data) : nullptr;
    if (state == 0 && request && request->status) *request->status = -1;
    return THREAD_DONE;
}

// Constant, so the table is set before any other file's start-up code runs.
constexpr ShellServices Defaults() {
    ShellServices d = {SHELL_SERVICES(SERVICE_DEFAULT)};
    d.App_LoadString = LoadText;
    d.App_RunProgram = RunProgram;
    d.Prefs_GetHotlistPath = EmptyPath;
    d.Prefs_GetHistoryPath = EmptyPath;
    d.Prefs_GetTempDir = EmptyTempDir;
    d.App_ModalCallTask = RefuseModalCall;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(ShellServices, SHELL_SERVICES, Shell_SetServices)

ShellServices Shell_GetServices() { return s_table; }

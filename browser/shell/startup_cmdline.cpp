// The first steps of start-up that need no services: the single-instance check, the memory
// check and the command line.
#include <cstdio>
#include <cstring>

#include "browser/core/err.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/helpers.h"

int App_FindPreviousInstance() {
    char name[64];
    snprintf(name, sizeof name, "%s_Frame", App.short_name ? App.short_name : "");
    HWND frame = FindWindowA(name, nullptr);
    if (!frame) return 0;
    SendMessageA(frame, WM_USER, 0, 0);
    return 1;
}

uint32_t App_GetMemoryKB() {
    // The real-time clock's memory size bytes are out of reach on Win32; the system knows.
    MEMORYSTATUS status = {};
    status.dwLength = sizeof status;
    GlobalMemoryStatus(&status);
    return (uint32_t)(status.dwTotalPhys / 1024);
}

static bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

int App_ParseCommandLine(const char* line) {
    int refused = 0;
    const char* p = line ? line : "";
    for (;;) {
        while (IsBlank(*p)) ++p;
        if (!*p) break;
        const char* word = p;
        while (*p && !IsBlank(*p)) ++p;
        size_t length = (size_t)(p - word);
        if (word[0] == '-') {
            // Prefix comparisons: "-localhost" counts as -local.
            if (length >= 6 && strncmp(word, "-local", 6) == 0)
                App.network_on = 0;
            else if (length >= 5 && strncmp(word, "-grab", 5) == 0)
                App.grab = 1;
            else if (length >= 9 && strncmp(word, "-nosplash", 9) == 0)
                App.no_splash = 1;
            continue;
        }
        if (length >= sizeof App.start_url) {
            // Cutting a URL would load some other page: refuse it and keep any earlier one.
            char shown[64];
            snprintf(shown, sizeof shown, "%.40s...", word);
            Err_Report(nullptr, IDS_URL_TOO_LONG, shown, nullptr);
            ++refused;
            continue;
        }
        memcpy(App.start_url, word, length);
        App.start_url[length] = 0;
    }
    return refused;
}

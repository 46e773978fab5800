// Error reporting: formats a string-table message and hands it to the Errors window.
#include "browser/core/err.h"

#include <cstring>

#include "browser/core/thread.h"
#include "browser/services.h"

static Err_Hook s_hook;

void Err_SetHook(Err_Hook hook) { s_hook = hook; }

void Err_Format(char* out, size_t size, const char* text, const char* first, const char* second) {
    if (!size) return;
    const char* args[2] = {first, second};
    int next = 0;
    size_t at = 0;
    auto put = [&](char c) {
        if (at + 1 < size) out[at++] = c;
    };
    for (const char* p = text ? text : ""; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            const char* a = next < 2 ? args[next] : nullptr;
            ++next;
            for (const char* q = a ? a : ""; *q; ++q) put(*q);
            ++p;
        } else if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else {
            put(*p);
        }
    }
    out[at] = 0;
}

void Err_Report(WindowContext* window, int message, const char* first, const char* second) {
    if (message == ERR_TEXT) {
        if (!first) first = "";
        if (!second) second = "";
    }
    Err_ShowNow(window, message, first, second);
}

void Err_ShowNow(WindowContext* window, int message, const char* first, const char* second) {
    Err_Show(window, message, first, second);
}

void Err_Show(WindowContext* window, int message, const char* first, const char* second) {
    if (!window) window = Thread_GetWindow(Thread_Current());
    int globe = window ? TBar_AnimateGlobe(window, 0) : 0;

    // The shared string buffer may be overwritten while the arguments are read, so keep a copy.
    char format[256];
    strncpy(format, App_LoadString(message), sizeof format - 1);
    format[sizeof format - 1] = 0;
    char text[4096];
    // A lone second argument takes the place of the first "%s".
    if (!first && second)
        Err_Format(text, sizeof text, format, second, nullptr);
    else
        Err_Format(text, sizeof text, format, first, second);

    if (s_hook)
        s_hook(window, message, first, second, text);
    else
        Dlg_AppendError(window, text);
    if (window && globe) TBar_AnimateGlobe(window, globe);
}

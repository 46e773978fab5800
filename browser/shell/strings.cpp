// File-dialog filter lists from the string table, and internal-failure reports.
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "browser/core/err.h"
#include "browser/shell/app.h"
#include "browser/shell/helpers.h"
#include "browser/shell/shell_services.h"

// Turns string-table text into zero-separated lists and formats error messages for Err_Report. In
// a list each backtick becomes a zero: "Text`*.txt" gives "Text" and "*.txt". A 100-byte buffer
// takes at most 98 characters. Strings_AddServices puts the reporter into the services table.
void App_LoadStringList(int id, char* buffer, size_t size) {
    if (!buffer || !size) return;
    memset(buffer, 0, size);
    const char* text = App_LoadString(id);
    // The last two bytes stay zero, so the list always ends with a double zero.
    size_t limit = size > 256 ? 255 : (size >= 2 ? size - 2 : 0);
    for (size_t i = 0; i < limit && text[i]; ++i) buffer[i] = text[i] == '`' ? 0 : text[i];
}

static void AppReportError(WindowContext* window, int id, const char* first, const char* second) {
    char text[1024];
    if (id == ERR_TEXT) {
        // ERR_TEXT means that the caller brings finished text, so the two parts are joined without
        // a prefix or a format.
        snprintf(text, sizeof text, "%s%s", first ? first : "", second ? second : "");
    } else {
        char prefix[64];
        snprintf(prefix, sizeof prefix, App_LoadString(IDS_ERROR_PREFIX), 0L);
        char message[1024];
        // A lone second argument moves to first place, so that it fills the message's first
        // insertion.
        if (!first && second)
            Err_Format(message, sizeof message, App_LoadString(id), second, nullptr);
        else
            Err_Format(message, sizeof message, App_LoadString(id), first, second);
        snprintf(text, sizeof text, "%s%s", prefix, message);
    }
    Err_Report(window, ERR_TEXT, text, nullptr);
}

void Strings_AddServices(ShellServices* services) { services->App_ReportError = AppReportError; }

// Small shell helpers: strings and internal-failure reports.
#pragma once

struct WindowContext;

enum {
    IDS_WAITING_MODAL = 122,
    IDS_ERROR_PREFIX = 143,
    IDS_CANNOT_REGISTER_CLASS = 145,
    IDS_CANNOT_CREATE_DIALOG = 149,
};

// The string-table text in one shared buffer that the next call overwrites.
const char* App_LoadString(int id);
void App_ReportError(WindowContext* window, int id, const char* first, const char* second);

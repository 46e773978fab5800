// Small shell helpers: string-table texts and internal-failure reports.
#pragma once
#include <cstddef>

struct WindowContext;

enum {
    IDS_OUT_OF_MEMORY_CAPTION = 74,
    IDS_CONFIRM_EXIT = 111,
    IDS_WAITING_MODAL = 122,
    IDS_ERROR_PREFIX = 143,
    IDS_PREV_INSTANCE = 144,
    IDS_CANNOT_REGISTER_CLASS = 145,
    IDS_CANNOT_CREATE_WINDOW = 146,
    IDS_CANNOT_CREATE_DIALOG = 149,
    IDS_NOT_IMPLEMENTED_FOR_TYPE = 150,
};

// The string-table text (at most 255 characters; empty when there is none). Several recent
// results stay valid at once, so a message and its arguments may all come from here.
const char* App_LoadString(int id);
// A string whose '`' characters become zero bytes (file-dialog filter lists).
void App_LoadStringList(int id, char* buffer, size_t size);
// Reports an internal failure: "ERROR 0x00000000 - " and the message, through Err_Report.
void App_ReportError(WindowContext* window, int id, const char* first, const char* second);

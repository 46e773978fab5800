// Forms: controls of a document as child windows of its document window.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct HashTable;

struct FormControl {
    int32_t form;          // element index of the FORM that was open, 0 when none
    HashTable* options;    // SELECT: one entry per option
    int16_t default_checked;
    HWND window;           // the child window, or none
    int16_t multi_line;
};

void Form_ShowControls(Document* doc, int show);

// Builders, called with the formatter state and the attribute values (null when absent).
struct FormatterState;
void Form_Begin(FormatterState* state, const char* action, const char* method);
void Form_AddInput(FormatterState* state, int checked, int disabled, const char* max,
                   const char* min, const char* name, const char* size, const char* type,
                   const char* value, const char* maxlength, const char* align, const char* src);
// Ends a TEXTAREA's capture; also run before any new element while one is open.
void Form_EndTextArea(FormatterState* state);
void Form_End(FormatterState* state);

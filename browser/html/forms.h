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

// The form builders the HTML structured stream calls; texts are attribute values or null, and a
// flag says whether a word attribute (CHECKED, MULTIPLE, ...) was given.
struct FormatterState;
void Form_Begin(FormatterState* state, const char* action, const char* method);
void Form_AddInput(FormatterState* state, int checked, int disabled, const char* max,
                   const char* min, const char* name, const char* size, const char* type,
                   const char* value, const char* maxlength, const char* align, const char* src);
void Form_BeginSelect(FormatterState* state, const char* name, int multiple, const char* size);
void Form_BeginOption(FormatterState* state, int selected, const char* value);
void Form_EndSelect(FormatterState* state);
void Form_BeginTextArea(FormatterState* state, const char* cols, const char* name,
                        const char* rows);
void Form_EndTextArea(FormatterState* state);
void Form_End(FormatterState* state);

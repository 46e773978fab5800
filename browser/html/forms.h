// Forms: controls of a document as child windows of its document window.
#pragma once
#include <windows.h>

#include <cstdint>

struct Document;
struct HashTable;
struct WindowContext;

struct FormControl {
    int32_t form;        // element index of the FORM that was open, 0 when none
    HashTable* options;  // SELECT: one entry per option
    int16_t default_checked;
    HWND window;  // the child window, or none
    int16_t multi_line;
};

// Control window identifiers count up from here in every Document; its control map has room
// for FORM_MAX_CONTROLS of them, and a control beyond gets no window.
enum { FORM_FIRST_ID = 8192, FORM_MAX_CONTROLS = 1000 };

void Form_ShowControls(Document* doc, int show);
// The element of the control whose window has the identifier; -1 when none.
int32_t Form_ElementForId(const Document* doc, int32_t id);

// The form builders the HTML structured stream calls; texts are attribute values or null, and a
// flag says whether a word attribute (CHECKED, MULTIPLE, ...) was given.
struct FormatterState;
void Form_Begin(FormatterState* state, const char* action, const char* method);
void Form_AddInput(FormatterState* state, int checked, int disabled, const char* max,
                   const char* min, const char* name, const char* size, const char* type,
                   const char* value, const char* maxlength, const char* align, const char* src);
void Form_BeginSelect(FormatterState* state, const char* name, int multiple, const char* size);
void Form_BeginOption(FormatterState* state, int selected, const char* value);
// Ends the pending option of the current SELECT.
void Form_FlushOption(FormatterState* state);
void Form_EndSelect(FormatterState* state);
void Form_BeginTextArea(FormatterState* state, const char* cols, const char* name,
                        const char* rows);
void Form_EndTextArea(FormatterState* state);
void Form_End(FormatterState* state);

// The actions of the document window, on the window's current Document. A control outside any
// FORM belongs to no form: nothing is submitted or reset for it.
// point: the click in document coordinates for an image input, else null.
void Form_Submit(WindowContext* window, int32_t element, const POINT* point);
void Form_SubmitIsIndex(WindowContext* window, int32_t element);
void Form_Reset(WindowContext* window, int32_t element);

// The item data of a SELECT's window items: the index of the option-table entry of the item's
// key, and whether the option was marked SELECTED (options that share a key keep their own
// mark, and every item finds its entry whatever its position).
enum : int32_t {
    FORM_ITEM_SELECTED = 0x40000000,
    FORM_ITEM_ENTRY = 0x3FFFFFFF,  // the entry's bits
    FORM_ITEM_NO_ENTRY = FORM_ITEM_ENTRY,
};
// kind: the SELECT's element kind (15, 16 or 22).
int32_t Form_ItemData(HWND window, int kind, int32_t pos);  // FORM_ITEM_NO_ENTRY when none
int32_t Form_ItemCount(HWND window, int kind);
// Makes the item current, or selects it in a multiple list.
void Form_SelectItem(HWND window, int kind, int32_t pos);

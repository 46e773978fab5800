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

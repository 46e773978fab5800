// Find in document: the next occurrence of the window's find text, selected and scrolled to.
#pragma once
#include <cstdint>

struct Document;
struct WindowContext;

struct TextPosition {
    int32_t element;  // -1: no position
    int32_t offset;
};

int Find_Next(WindowContext* window);
int Find_Match(const Document* doc, const char* text, int match_case, TextPosition start,
               TextPosition* out);
int Find_Advance(const Document* doc, TextPosition* position);
int Find_NextHighlight(WindowContext* window, int from_start);

// Conversions between content types and formats, and the building of stream chains.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"

struct List;
struct Request;
struct WindowContext;

// Adds a Conversion at the head of the list; 0, or -1 when memory runs out.
int Conv_Register(List* list, const char* from, const char* to, Converter converter, float quality);
// Frees every Conversion of the list with its extra block, then the list.
void Conv_FreeList(List* conversions);
int Conv_TypeMatches(Atom pattern, Atom type);
Stream* Stream_Stack(WindowContext* window, Atom type, Request* request);

// Fills a Request's conversion list with the default conversions.
void Conv_RegisterDefaults(Request* request);

// The format atoms, interned on first use.
Atom Format_Present();        // "www/present"
Atom Format_InlineImage();    // "www/inline_image"
Atom Format_Unknown();        // "www/unknown"
Atom Format_GlobalHistory();  // "www/global_history"
Atom Format_Hotlist();        // "www/hotlist"
Atom Format_Map();            // "www/map"
Atom Format_Any();            // "*/*"

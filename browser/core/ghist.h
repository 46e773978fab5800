// The global history: every URL the user visited, with its title and last visit, kept across
// runs in an HTML page.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"

struct HashTable;
struct HTMLDtd;

int GHist_Add(const char* url, const char* title, uint32_t time);
int GHist_AddVisit(const char* url, const char* title, uint32_t time);
void GHist_Delete(int32_t index);
void GHist_SortByTime();
int GHist_Save(const char* path, int32_t max_age_days);
int GHist_SaveAtExit();
void GHist_Free();
// The table: key URL, value title, data the last visit (seconds since 1970).
HashTable* GHist_Table();
// The time of the URL's last visit: 1 and the time when the URL is in the history, else 0.
int GHist_LastVisit(const char* url, uint32_t* time);
struct Thread;
// Starts reading the history file in a thread without a window; null when it cannot start.
Thread* GHist_Load();
int GHist_LoadTask(WindowContext* window, int32_t state, void** data);
// The converter from "text/html" to "www/global_history": a tokenizer feeding a new reader.
Stream* HTMLToGlobalHistory_New(WindowContext* window, Request* request, void* extra, Atom type,
                                Atom format, Stream* sink);

// Set while the history file is being read; the history is then not written at exit.
void GHist_SetLoading(int loading);

// The structured stream that turns the links of a history page back into entries.
struct HTMLToGlobalHistory {
    const StructuredStreamClass* isa;
    const HTMLDtd* dtd;
    int16_t collecting;
    char href[1025];
    char title[513];
    int16_t title_length;
    char base[1025];
    uint32_t visit_time;
};

// A reader for a page read from `base`; null when memory fails.
HTMLToGlobalHistory* HTMLToGlobalHistory_Create(const char* base);
void HTMLToGlobalHistory_Free(StructuredStream* reader);
void HTMLToGlobalHistory_Abort(StructuredStream* reader, int16_t reason);
void HTMLToGlobalHistory_PutCharacter(StructuredStream* reader, char c);
void HTMLToGlobalHistory_PutString(StructuredStream* reader, const char* text);
void HTMLToGlobalHistory_Write(StructuredStream* reader, const char* data, int32_t count);
void HTMLToGlobalHistory_StartElement(StructuredStream* reader, int element, const int16_t* present,
                                      const char* const* values);
void HTMLToGlobalHistory_EndElement(StructuredStream* reader, int element);
void HTMLToGlobalHistory_PutEntity(StructuredStream* reader, int entity);

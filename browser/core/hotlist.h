// The browser's own hotlist: a tree of folders of bookmarked URLs, kept as an HTML page.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"

struct HashTable;
struct HTMLDtd;
typedef HashTable HotlistFolder;

// In a folder: an item is {URL, title, 0}, a sub-folder {title, none, folder}, and every
// sub-folder holds one back link {HOTLIST_BACK_LINK, none, parent}. The back link's key can be
// neither a URL nor a folder title, so a folder may be called anything, "PARENT" included.
extern const char* const HOTLIST_BACK_LINK;

struct Thread;
HotlistFolder* Hotlist_Root();
// Starts reading the hotlist file in a thread without a window; null when it cannot start.
Thread* Hotlist_Load();
int Hotlist_LoadTask(WindowContext* window, int32_t state, void** data);
// The converter from "text/html" to "www/hotlist": a tokenizer feeding a new reader.
Stream* HTMLToHotList_New(WindowContext* window, Request* request, void* extra, Atom type,
                          Atom format, Stream* sink);
int Hotlist_AddItem(const char* title, const char* url);
int Hotlist_DeleteItem(int32_t index);
int Hotlist_Save();
int Hotlist_WriteFile(const char* path);
void Hotlist_FreeFolder(HotlistFolder* folder);
HotlistFolder* Hotlist_CurrentFolder();
void Hotlist_PushFolder(HotlistFolder* folder);
void Hotlist_PopFolder();
void Hotlist_NotifyWindow(int change);
void Hotlist_SetLoading(int loading);
// Empties the root and makes it current again.
void Hotlist_Reset();

struct HTMLToHotList {
    const StructuredStreamClass* isa;
    const HTMLDtd* dtd;
    int16_t collecting_item;
    int16_t item_ready;
    int16_t collecting_folder;
    int16_t folder_pending;
    char href[1025];
    char text[513];
    int16_t text_length;
    char base[1025];
    HotlistFolder* folders[16];
    int16_t depth;
};

HTMLToHotList* HTMLToHotList_Create(const char* base);
void HTMLToHotList_Free(StructuredStream* reader);
void HTMLToHotList_Abort(StructuredStream* reader, int16_t reason);
void HTMLToHotList_PutCharacter(StructuredStream* reader, char c);
void HTMLToHotList_PutString(StructuredStream* reader, const char* text);
void HTMLToHotList_Write(StructuredStream* reader, const char* data, int32_t count);
void HTMLToHotList_StartElement(StructuredStream* reader, int element, const int16_t* present,
                                const char* const* values);
void HTMLToHotList_EndElement(StructuredStream* reader, int element);
void HTMLToHotList_PutEntity(StructuredStream* reader, int entity);

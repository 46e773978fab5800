// The hotlist's item tree: folders and URLs in circular sibling lists. No window calls here, so
// the tree is tested alone; changes reach the windows through the watch list (hotwatch.h).
#pragma once

enum HotKind { HOT_ROOT = 0, HOT_FOLDER = 1, HOT_URL = 2 };

// One node. A folder's (and the root's) first and last child name the folder itself when it is
// empty; a URL's are null, or the item itself in a copy. An item in no folder names itself as
// its next and previous. The item owns its two strings (malloc'ed, zero-terminated).
struct HotItem {
    int kind;
    char* text;   // URL of a URL item, description of a folder, the root's text (may be null)
    char* title;  // title of a URL item, name of a folder, the root's title
    HotItem* next;
    HotItem* previous;
    HotItem* first;
    HotItem* last;
};

inline bool HotItem_IsFolder(const HotItem* item) { return item->kind != HOT_URL; }
inline bool HotItem_IsEmpty(const HotItem* folder) {
    return !folder->first || folder->first == folder;
}

// Strings and items come from these, so a test can fail the Nth allocation.
char* HotStr_Dup(const char* text);  // null on failure; a null text gives null
void HotMem_FailAfter(int count);    // the allocation after `count` more succeed fails; -1 never

// A new item owning the given strings, linked to nothing; null when it cannot be made (the
// strings are then still the caller's).
HotItem* HotItem_New(int kind, char* text, char* title);

HotItem* HotTree_NewUrl(HotItem* folder, char* url, char* title);
HotItem* HotTree_NewFolder(HotItem* folder, char* description, char* name);
void HotTree_Append(HotItem* item, HotItem* folder);
void HotTree_Unlink(HotItem* item, HotItem* folder);
void HotTree_Move(HotItem* item, HotItem* from, HotItem* to);
void HotTree_Delete(HotItem* item, HotItem* parent);
void HotTree_SetTexts(HotItem* item, char* text, char* title);
HotItem* HotTree_FindParent(HotItem* folder, const HotItem* item);
int HotTree_IsBelow(const HotItem* item, const HotItem* folder);
int HotTree_TitleExists(const HotItem* folder, const char* title);
HotItem* HotTree_CopyItem(const HotItem* item, int* ok);
HotItem* HotTree_CopyBranch(const HotItem* item, HotItem* staging, int* ok);

// Children of a folder in order: for (HotItem* c = HotTree_First(f); c; c = HotTree_Next(f, c))
HotItem* HotTree_First(const HotItem* folder);
HotItem* HotTree_Next(const HotItem* folder, const HotItem* child);
int HotTree_Count(const HotItem* folder);

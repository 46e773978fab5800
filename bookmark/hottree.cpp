// The hotlist's item tree: making, linking, moving, copying, searching and deleting folders
// and URLs.
#include "bookmark/hottree.h"

#include <cstdlib>
#include <cstring>

#include "bookmark/hotwatch.h"

// Keeps a tree whose siblings form a ring and whose empty folders point at themselves, and tells
// the watch list about each link, unlink and change of texts. Items are made unlinked, then
// appended; a move is an unlink followed by an append. Allocations of items and strings pass
// through one counter that can make them fail.
static int s_failAfter = -1;

// With the counter at 2, two allocations succeed and bring it to 0; the third and all later ones
// fail until HotMem_FailAfter sets it again.
static void* HotMem_Alloc(size_t size) {
    if (s_failAfter == 0) return nullptr;
    if (s_failAfter > 0) --s_failAfter;
    return malloc(size);
}

void HotMem_FailAfter(int count) { s_failAfter = count; }

char* HotStr_Dup(const char* text) {
    if (!text) return nullptr;
    size_t n = strlen(text) + 1;
    char* copy = static_cast<char*>(HotMem_Alloc(n));
    if (copy) memcpy(copy, text, n);
    return copy;
}

HotItem* HotItem_New(int kind, char* text, char* title) {
    HotItem* item = static_cast<HotItem*>(HotMem_Alloc(sizeof(HotItem)));
    if (!item) return nullptr;
    item->kind = kind;
    item->text = text;
    item->title = title;
    item->next = item->previous = item;
    // Pointing at itself marks an empty folder, which HotItem_IsEmpty tests; a URL has no children
    // to point at.
    item->first = item->last = kind == HOT_URL ? nullptr : item;
    return item;
}

// Takes over both strings on success only; on null the caller must still free them.
HotItem* HotTree_NewUrl(HotItem* folder, char* url, char* title) {
    HotItem* item = HotItem_New(HOT_URL, url, title);
    if (item) HotTree_Append(item, folder);
    return item;
}

HotItem* HotTree_NewFolder(HotItem* folder, char* description, char* name) {
    HotItem* item = HotItem_New(HOT_FOLDER, description, name);
    if (item) HotTree_Append(item, folder);
    return item;
}

// The new item goes between the last and the first child, which keeps the ring closed. The notice
// comes last, so a watcher finds the item already in the folder.
void HotTree_Append(HotItem* item, HotItem* folder) {
    if (HotItem_IsEmpty(folder)) {
        folder->first = folder->last = item;
        item->next = item->previous = item;
    } else {
        HotItem* first = folder->first;
        HotItem* last = folder->last;
        item->previous = last;
        item->next = first;
        last->next = item;
        first->previous = item;
        folder->last = item;
    }
    HotWatch_Notify(folder, HOT_CHILD_ADDED, item);
}

void HotTree_Unlink(HotItem* item, HotItem* folder) {
    if (!folder) return;
    // First equal to last means a single child, so the folder becomes empty. The item must really
    // be a child of this folder, since that is not checked.
    if (folder->first == folder->last) {
        folder->first = folder->last = folder;
    } else {
        item->previous->next = item->next;
        item->next->previous = item->previous;
        if (folder->first == item) folder->first = item->next;
        if (folder->last == item) folder->last = item->previous;
    }
    HotWatch_Notify(item, HOT_REMOVED, nullptr);
}

// Watchers see a removal and then an addition, for the moved item only and not for what lies below
// it. The target must not lie inside the item's own branch, or the branch would be cut off from
// the root.
void HotTree_Move(HotItem* item, HotItem* from, HotItem* to) {
    HotTree_Unlink(item, from);
    HotTree_Append(item, to);
}

// Children go first, each unlinking itself, which is what ends the loop. The notice precedes the
// frees, so watchers can still read the item while they drop it.
void HotTree_Delete(HotItem* item, HotItem* parent) {
    if (HotItem_IsFolder(item))
        while (!HotItem_IsEmpty(item)) HotTree_Delete(item->first, item);
    // The unlink tells the watchers; an item in no folder is announced here.
    if (parent)
        HotTree_Unlink(item, parent);
    else
        HotWatch_Notify(item, HOT_REMOVED, nullptr);
    HotWatch_Forget(item);
    free(item->text);
    free(item->title);
    free(item);
}

// Takes ownership of the new strings. They must not be the item's present ones, which are freed
// first.
void HotTree_SetTexts(HotItem* item, char* text, char* title) {
    free(item->text);
    free(item->title);
    item->text = text;
    item->title = title;
    HotWatch_Notify(item, HOT_CHANGED, nullptr);
}

HotItem* HotTree_First(const HotItem* folder) {
    return HotItem_IsFolder(folder) && !HotItem_IsEmpty(folder) ? folder->first : nullptr;
}

// In a ring the last child's next is the first child, so the end is found by comparing with last.
// Unlinking or deleting the child during a loop breaks this step; fetch the next one before that.
HotItem* HotTree_Next(const HotItem* folder, const HotItem* child) {
    return child == folder->last ? nullptr : child->next;
}

int HotTree_Count(const HotItem* folder) {
    int n = 0;
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c)) ++n;
    return n;
}

// Searches depth first and compares addresses only. The starting folder itself has no parent here,
// so asking for it gives null.
HotItem* HotTree_FindParent(HotItem* folder, const HotItem* item) {
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c)) {
        if (c == item) return folder;
        if (HotItem_IsFolder(c)) {
            HotItem* found = HotTree_FindParent(c, item);
            if (found) return found;
        }
    }
    return nullptr;
}

int HotTree_IsBelow(const HotItem* item, const HotItem* folder) {
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c))
        if (c == item || (HotItem_IsFolder(c) && HotTree_IsBelow(item, c))) return 1;
    return 0;
}

// Looks at direct children, folders and URLs alike, and case counts. The title must not be null.
int HotTree_TitleExists(const HotItem* folder, const char* title) {
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c))
        if (c->title && strcmp(c->title, title) == 0) return 1;
    return 0;
}

HotItem* HotTree_CopyItem(const HotItem* item, int* ok) {
    char* text = HotStr_Dup(item->text);
    char* title = HotStr_Dup(item->title);
    HotItem* copy = nullptr;
    // A null copy is a failure only when the source string was not null.
    if ((text || !item->text) && (title || !item->title))
        copy = HotItem_New(item->kind, text, title);
    if (!copy) {
        free(text);
        free(title);
        *ok = 0;
        return nullptr;
    }
    // A copied URL also points at itself, which HotItem_IsEmpty accepts as empty just like null.
    copy->first = copy->last = copy;
    return copy;
}

// Once the top item is copied, a later failure still returns the partial branch, so the caller
// must look at ok and not just at the pointer. Staging must lie outside the copied branch, or the
// walk would reach its own copies and never end.
HotItem* HotTree_CopyBranch(const HotItem* item, HotItem* staging, int* ok) {
    *ok = 1;
    HotItem* copy = HotTree_CopyItem(item, ok);
    if (!copy) return nullptr;
    HotTree_Append(copy, staging);
    if (!HotItem_IsFolder(item)) return copy;
    for (HotItem* c = HotTree_First(item); c; c = HotTree_Next(item, c)) {
        if (HotItem_IsFolder(c)) {
            HotTree_CopyBranch(c, copy, ok);
        } else {
            HotItem* leaf = HotTree_CopyItem(c, ok);
            if (leaf) HotTree_Append(leaf, copy);
        }
        if (!*ok) break;
    }
    return copy;
}

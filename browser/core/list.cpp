// Lists of object pointers.
#include "browser/core/list.h"

#include "browser/core/mem.h"

// The empty list depends on Mem_Alloc zero-filling the block: a null object and a null next are
// exactly the state of a head without nodes.
List* List_New() { return static_cast<List*>(Mem_Alloc(sizeof(List))); }

void List_Free(List* list) {
    while (list) {
        // The link is read before the node is freed, because the node's memory is gone afterwards.
        List* next = list->next;
        Mem_Free(list);
        list = next;
    }
}

void List_Add(List* list, void* object) {
    if (!list) return;
    List* node = static_cast<List*>(Mem_Alloc(sizeof(List)));
    if (!node) return;
    node->object = object;
    node->next = list->next;
    list->next = node;
}

int List_Remove(List* list, void* object) {
    if (!list) return 0;
    // The walk holds the predecessor, so unlinking the first node needs no special case. An object
    // added twice loses its newer node and keeps the older one.
    for (List* prev = list; prev->next; prev = prev->next) {
        List* node = prev->next;
        if (node->object == object) {
            prev->next = node->next;
            Mem_Free(node);
            return 1;
        }
    }
    return 0;
}

void* List_RemoveNewest(List* list) {
    if (!list || !list->next) return nullptr;
    List* node = list->next;
    void* object = node->object;
    list->next = node->next;
    Mem_Free(node);
    return object;
}

void* List_RemoveOldest(List* list) {
    if (!list || !list->next) return nullptr;
    // The guard above makes prev->next non-null for the first test. With head, C, B, A the walk
    // stops at B, and A is unlinked and returned.
    List* prev = list;
    while (prev->next->next) prev = prev->next;
    List* node = prev->next;
    void* object = node->object;
    prev->next = nullptr;
    Mem_Free(node);
    return object;
}

int32_t List_Count(const List* list) {
    int32_t count = 0;
    if (list)
        for (const List* node = list->next; node; node = node->next) ++count;
    return count;
}

int32_t List_IndexOf(const List* list, const void* object) {
    if (!list) return -1;
    int32_t index = 0;
    for (const List* node = list->next; node; node = node->next, ++index)
        if (node->object == object) return index;
    return -1;
}

void* List_ObjectAt(const List* list, int32_t index) {
    if (!list || index < 0) return nullptr;
    const List* node = list->next;
    while (node && index-- > 0) node = node->next;
    return node ? node->object : nullptr;
}

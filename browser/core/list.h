// Singly linked list of object pointers, newest first. The list never owns its objects.
#pragma once
#include <cstdint>

// The head node and every other node share this record; the head carries no object.
struct List {
    void* object;  // null in the head
    List* next;    // null at the end
};

// A head node with no objects; null when memory fails.
List* List_New();
// Frees every node and the head; the objects stay. Null is allowed.
void List_Free(List* list);
// Links the object directly behind the head. Nothing happens for a null list or when memory fails.
void List_Add(List* list, void* object);
// Unlinks the newest node holding the object: 1, or 0 when none does.
int List_Remove(List* list, void* object);
// Unlink the newest / oldest node and return its object; null for an empty or null list.
void* List_RemoveNewest(List* list);
void* List_RemoveOldest(List* list);
int32_t List_Count(const List* list);
// Position of the newest node holding the object, 0 being the newest; -1 when absent.
int32_t List_IndexOf(const List* list, const void* object);
// The object at a position counted from the newest; null when out of range.
void* List_ObjectAt(const List* list, int32_t index);

// The atom table: one hash table whose entry indexes, plus one, are the atoms.
#include "browser/core/atom.h"

#include "browser/core/hash.h"

// Turns names into numbers and back through one hash table, made by the first Atom_Get that
// succeeds in initialising it.
static HashTable s_atoms;
static bool s_atomsMade;

Atom Atom_Get(const char* name) {
    if (!name) return 0;
    if (!s_atomsMade) {
        if (Hash_Init(&s_atoms) < 0) return 0;
        // Set only after Hash_Init succeeds, so a failed start is tried again on the next call.
        s_atomsMade = true;
    }
    int32_t index = Hash_FindOrAdd(&s_atoms, name, nullptr, 0);
    // The entry at index 0 becomes atom 1, which keeps 0 free to mean failure.
    return index < 0 ? 0 : (Atom)index + 1;
}

const char* Atom_Name(Atom atom) {
    if (!s_atomsMade || atom == 0) return nullptr;
    const char* name = nullptr;
    if (Hash_GetByIndex(&s_atoms, (int32_t)(atom - 1), &name, nullptr, nullptr) < 0) return nullptr;
    return name;
}

void Atom_FreeAll() {
    if (!s_atomsMade) return;
    Hash_FreeContents(&s_atoms);
    // Lets a later Atom_Get initialise the table again.
    s_atomsMade = false;
}

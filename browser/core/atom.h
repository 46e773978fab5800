// Interned names of content types and stream formats, compared as numbers.
#pragma once
#include <cstdint>

// The index of the name's entry in the atom table plus one; 0 means no atom.
typedef uint32_t Atom;

// The same name always gives the same atom; 0 for a null name or when memory fails.
Atom Atom_Get(const char* name);
// The name of an atom, or null for 0 or an atom the table does not hold. It lives in the
// table's pool: do not change or free it, and read it again after a later Atom_Get, which may
// move the pool.
const char* Atom_Name(Atom atom);
// Frees the table at exit; atoms handed out before are no longer valid.
void Atom_FreeAll();

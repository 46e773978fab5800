// The save-to-disk writer's rules for names and helper command lines, for its tests.
#pragma once
#include <cstdio>

// The helper's command line: the path put in for each "%s" (at most three), in double quotes
// when it holds a blank and the template has no "\"%s\"" of its own; every other character,
// '%' included, as it stands. A new text, or null when memory runs out.
char* FileWriter_HelperCommand(const char* helper, const char* path);
// A name safe to create in a directory: no path or device characters, no device name.
bool FileWriter_IsSafeName(const char* name);
// Creates the file, failing when it exists; text or binary mode. Null when it cannot be made.
FILE* FileWriter_CreateNew(const char* path, bool binary);
// The directory followed by the name, or by the next free "kvt%d" name with the name's
// extension when a file of that name exists; 0 when no free name fits the buffer.
bool FileWriter_FreePath(char* out, size_t size, const char* directory, const char* name);

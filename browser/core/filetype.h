// The file-type table: for each MIME type its description, suffixes, encoding and how it is
// presented (built-in viewer, helper application, or the user is asked).
#pragma once
#include <cstdint>

#include "browser/core/stream.h"

enum FileTypeViewMode : int32_t {
    VIEW_BUILTIN = 0,  // a built-in viewer
    VIEW_HELPER = 1,   // a helper application
    VIEW_ASKED = 3,    // no viewer: the user was asked
};

// One zero-filled block per type. The table (App.file_types) is keyed by the exact type name,
// with a pointer to the record as each entry's data, in the order the types were first added.
struct FileTypeRecord {
    char description[64];  // the type name when none was ever given
    Atom type;
    char suffixes[256];  // ".htm .html ": each suffix as a dot, the suffix in lower case, a blank
    int32_t suffix_count;
    Atom encoding;        // "7bit", "8bit" or "binary"
    char helper[261];     // helper command line; empty when none
    int32_t view_mode;    // how the type was last presented (FileTypeViewMode)
    Converter converter;  // built-in viewer, or null
    char service[516];    // [XDI_Viewers] service; a type that names one gets no stream
    uint16_t reserved;
};

// Creates the table with the six built-in types (a table that exists is freed first).
void FileType_InitDefaults();
// Creates or updates the record of a type; any argument may be null (see filetype.cpp).
// Null when the type is null or a new record cannot be made.
FileTypeRecord* FileType_Add(const char* type, const char* description, const char* suffixes,
                             const char* encoding, const char* helper, Converter converter,
                             const char* service);
FileTypeRecord* FileType_Find(const char* type);
FileTypeRecord* FileType_FindAtom(Atom type);
// The first record in table order that lists the suffix ("HTML", ".html" and "html" alike).
FileTypeRecord* FileType_FindBySuffix(const char* suffix);
// The nth suffix (from 0) without its dot, into a buffer of 256 bytes: 0, or -1 with an empty
// buffer when the record has no such suffix.
int FileType_GetSuffix(char* buffer, const FileTypeRecord* record, int32_t n);
// The number of dots in a text.
int32_t FileType_CountSuffixes(const char* text);
// Adds the suffixes of a text (each after a dot, up to a blank, comma, dot or the end) that the
// record does not list yet, in lower case; those that do not fit the list are left out.
void FileType_MergeSuffixes(FileTypeRecord* record, const char* text);
// FileType_MergeSuffixes into the type's record; nothing for an unknown type.
void FileType_AddSuffixes(const char* type, const char* text);
// At exit: frees every record and the table.
void FileType_FreeAll();
// The converter to "www/present" for every type: hands the data to the type's helper, its
// built-in viewer or the writer that asks the user; no stream for a type with a service.
Stream* FileType_Dispatch(WindowContext* window, Request* request, void* extra, Atom type,
                          Atom format, Stream* sink);

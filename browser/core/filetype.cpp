// The file-type table: its built-in types, look-ups by type and suffix, and the dispatcher that
// presents a type through its viewer, its helper or the save-to-disk writer.
#include "browser/core/filetype.h"

#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/html/html.h"
#include "browser/image/viewer.h"
#include "browser/net/filewriter.h"
#include "browser/services.h"

// Records travel in the table's 32-bit data words.
static_assert(sizeof(FileTypeRecord*) == sizeof(int32_t), "records are kept in 32-bit words");

// The table stores only the address, as a 32-bit word, so the cast gives back the record itself
// and not a copy. An index outside the table, or a missing table, gives null.
static FileTypeRecord* RecordAt(int32_t index) {
    int32_t data = 0;
    if (Hash_GetByIndex(App.file_types, index, nullptr, nullptr, &data) < 0) return nullptr;
    return (FileTypeRecord*)(intptr_t)data;
}

// Needs a size of at least 1. A longer text is cut to size - 1 bytes, so a description in its
// 64-byte field keeps at most 63 characters and its terminator.
static void CopyCut(char* to, const char* from, size_t size) {
    size_t n = strlen(from);
    if (n >= size) n = size - 1;
    memcpy(to, from, n);
    to[n] = 0;
}

// Folds ASCII letters only, whatever the locale. Stored and sought suffixes both pass through
// here, which lets strstr compare them byte for byte.
static char FoldLower(char c) { return c >= 'A' && c <= 'Z' ? (char)(c - 'A' + 'a') : c; }

// Every record pointer taken before this call is dead after it, because the old records are freed
// first. The two audio types get neither helper nor viewer, so FileType_Dispatch asks the user
// about them until one is added.
void FileType_InitDefaults() {
    FileType_FreeAll();
    App.file_types = Hash_New();
    if (!App.file_types) return;
    FileType_Add("text/html", "HTML Documents", ".htm .html", "8bit", nullptr, HTML_Present,
                 nullptr);
    FileType_Add("text/plain", "Text Files", ".txt .c .h .ini", "7bit", nullptr, PlainText_Present,
                 nullptr);
    FileType_Add("image/jpeg", "JPEG Images", ".jpeg .jpg", "binary", nullptr, Viewer_Present,
                 nullptr);
    FileType_Add("image/gif", "GIF Images", ".gif", "binary", nullptr, Viewer_Present, nullptr);
    FileType_Add("audio/basic", "Audio Files", ".au", "binary", nullptr, nullptr, nullptr);
    FileType_Add("audio/x-aiff", "AIFF Files", ".aiff", "binary", nullptr, nullptr, nullptr);
}

// An existing record is updated in place, so pointers to it stay valid. A null argument leaves its
// field as it was, while an empty helper or service string clears that field. A converter can be
// replaced here but not removed, since null means no change.
FileTypeRecord* FileType_Add(const char* type, const char* description, const char* suffixes,
                             const char* encoding, const char* helper, Converter converter,
                             const char* service) {
    if (!type || !App.file_types) return nullptr;
    FileTypeRecord* record = FileType_Find(type);
    bool fresh = !record;
    if (fresh) {
        record = (FileTypeRecord*)Mem_Alloc(sizeof(FileTypeRecord));
        if (!record) return nullptr;
    }
    Atom atom = Atom_Get(type);
    // Without an atom a new record is given up before it enters the table; an existing one keeps
    // the atom it already has.
    if (!atom && fresh) {
        Mem_Free(record);
        return nullptr;
    }
    if (atom) record->type = atom;
    // An update without a description must not wipe the one given earlier. The type name fills in
    // only while the field is still empty, as in a fresh zero-filled record.
    if (description && *description)
        CopyCut(record->description, description, sizeof record->description);
    else if (!record->description[0])
        CopyCut(record->description, type, sizeof record->description);
    // Only a new record is added, as Hash_Add refuses a key it already holds. Until this succeeds
    // the table has no pointer to the record, so freeing it on failure leaves nothing dangling.
    if (fresh && Hash_Add(App.file_types, type, nullptr, (int32_t)(intptr_t)record) < 0) {
        Mem_Free(record);
        return nullptr;
    }
    // Suffixes accumulate over repeated calls; the other fields are overwritten.
    if (suffixes) FileType_MergeSuffixes(record, suffixes);
    if (encoding) {
        Atom e = Atom_Get(encoding);
        if (e) record->encoding = e;
    }
    if (service) CopyCut(record->service, service, sizeof record->service);
    if (helper) CopyCut(record->helper, helper, sizeof record->helper);
    if (converter) record->converter = converter;
    return record;
}

FileTypeRecord* FileType_Find(const char* type) {
    int32_t data = 0;
    if (!type || Hash_Find(App.file_types, type, nullptr, &data) < 0) return nullptr;
    return (FileTypeRecord*)(intptr_t)data;
}

// The table is keyed by name, so the atom is turned back into its text first.
FileTypeRecord* FileType_FindAtom(Atom type) {
    const char* name = Atom_Name(type);
    return name ? FileType_Find(name) : nullptr;
}

// The sought suffix is put into the stored form, a dot before and a blank behind, so only whole
// suffixes match: "HTM" becomes ".htm ", which is not found inside ".html ". An empty suffix
// becomes ". ", which no list contains because FileType_MergeSuffixes skips empty ones.
FileTypeRecord* FileType_FindBySuffix(const char* suffix) {
    if (!suffix) return nullptr;
    char piece[sizeof FileTypeRecord::suffixes + 2];
    size_t n = 0;
    piece[n++] = '.';
    for (const char* p = suffix; *p; ++p) {
        if (*p == '.') continue;
        if (n + 2 >= sizeof piece) return nullptr;  // longer than any list can hold
        piece[n++] = FoldLower(*p);
    }
    piece[n++] = ' ';
    piece[n] = 0;
    for (int32_t i = 0, count = Hash_Count(App.file_types); i < count; ++i) {
        FileTypeRecord* record = RecordAt(i);
        if (record && record->suffix_count > 0 && strstr(record->suffixes, piece)) return record;
    }
    return nullptr;
}

// The buffer needs no length check: the whole list fits in 256 bytes, so one suffix with its
// terminator does too.
int FileType_GetSuffix(char* buffer, const FileTypeRecord* record, int32_t n) {
    if (!buffer) return -1;
    buffer[0] = 0;
    if (!record || n < 0 || n >= record->suffix_count) return -1;
    const char* p = record->suffixes;
    // Each round steps just past the next dot. For ".htm .html " and n = 1, the first round stops
    // at "htm", the second at "html", and the blank then ends the suffix.
    for (int32_t i = 0; i <= n; ++i) {
        p = strchr(p, '.');
        if (!p) return -1;  // the count and the list disagree
        ++p;
    }
    size_t len = strcspn(p, " ");
    memcpy(buffer, p, len);
    buffer[len] = 0;
    return 0;
}

// Counts dots, not distinct suffixes, so the result can exceed what FileType_MergeSuffixes would
// add.
int32_t FileType_CountSuffixes(const char* text) {
    int32_t count = 0;
    for (const char* p = text; p && *p; ++p)
        if (*p == '.') ++count;
    return count;
}

// Text before the first dot is ignored: "htm .html" adds only "html".
void FileType_MergeSuffixes(FileTypeRecord* record, const char* text) {
    if (!record || !text) return;
    const char* p = strchr(text, '.');
    while (p) {
        const char* start = p + 1;
        size_t len = strcspn(start, " ,.");
        // An empty suffix (".." or ". ") would match names without one: it adds nothing.
        if (len > 0) {
            char piece[sizeof record->suffixes + 2];
            size_t used = strlen(record->suffixes);
            if (len + 2 < sizeof piece) {
                piece[0] = '.';
                for (size_t i = 0; i < len; ++i) piece[i + 1] = FoldLower(start[i]);
                piece[len + 1] = ' ';
                piece[len + 2] = 0;
                // The closing blank keeps ".htm " from being taken for a part of ".html ". A
                // suffix that does not fit is passed over, but a shorter one later in the text can
                // still go in.
                if (!strstr(record->suffixes, piece) && used + len + 2 < sizeof record->suffixes) {
                    // The len + 3 bytes are dot, suffix, blank and terminator: 6 for "htm". The
                    // count rises with each dot stored, which FileType_GetSuffix relies on.
                    memcpy(record->suffixes + used, piece, len + 3);
                    ++record->suffix_count;
                }
            }
        }
        // The search resumes at the delimiter itself, so a dot that ends one suffix also starts
        // the next: ".htm.html" gives two.
        p = strchr(start + len, '.');
    }
}

void FileType_AddSuffixes(const char* type, const char* text) {
    FileTypeRecord* record = FileType_Find(type);
    if (record) FileType_MergeSuffixes(record, text);
}

// The records go first, since the table is the only way to reach them. The null pointer afterwards
// makes a second call do nothing and look-ups find nothing.
void FileType_FreeAll() {
    if (!App.file_types) return;
    for (int32_t i = 0, count = Hash_Count(App.file_types); i < count; ++i) Mem_Free(RecordAt(i));
    Hash_Delete(App.file_types);
    App.file_types = nullptr;
}

// The order of the tests is the priority: service, helper, built-in viewer, then asking. An
// unknown type is asked about too, but has no record in which to note the view mode.
Stream* FileType_Dispatch(WindowContext* window, Request* request, void* extra, Atom type,
                          Atom format, Stream* sink) {
    FileTypeRecord* record = FileType_FindAtom(type);
    if (!record) return FileWriter_NewAsk(window, request, extra, type, format, sink);
    if (record->service[0]) return nullptr;
    // A helper wins over a built-in viewer, so a user can hand even HTML to another program.
    if (record->helper[0]) {
        record->view_mode = VIEW_HELPER;
        return FileWriter_NewForHelper(window, request, extra, type, format, sink);
    }
    if (record->converter) {
        record->view_mode = VIEW_BUILTIN;
        return record->converter(window, request, extra, type, format,
                                 request ? request->sink : nullptr);
    }
    record->view_mode = VIEW_ASKED;
    return FileWriter_NewAsk(window, request, extra, type, format, sink);
}

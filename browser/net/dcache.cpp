// The disk cache: copies of responses in files of the cache directory, indexed by URL in
// MAIN.NDX, plus the read-only caches of [DiskCaches] with their macros and URL roots.
#include "browser/net/dcache.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "browser/core/atom.h"
#include "browser/core/err.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/dcache_internal.h"
#include "browser/net/file.h"
#include "browser/services.h"

namespace {

// Keeps one in-memory table from URL to entry record, filled from index files at start and written
// back at shutdown. A new copy starts as an entry outside the table with its own file;
// DCacheCommit puts it in, or DCacheFreeEntry discards it with the file. Look-ups try the table
// first, then the URL roots, and yield a local path that the file reader opens. Entries marked
// `main` count towards s_bytesUsed and may be evicted or deleted; the others come from read-only
// caches and keep their files. DCacheInit must succeed before entries can be added, and
// DCacheShutdown releases everything.
struct DiskCacheRoot {
    char* prefix;
    char* directory;
    DiskCacheRoot* next;
};

// One macro of the read-only cache being read. The list lives only while that cache's index is
// read, and DCache_ExpandPath compares `name` with the start of a path.
struct PathMacro {
    char* name;  // "$(KEY)"
    char* path;
    PathMacro* next;
};

enum { INDEX_LINE = 4096, INDEX_FIELDS = 10 };

bool s_started;
HashTable* s_index;
DiskCacheRoot* s_roots;
PathMacro* s_macros;
// Sum of the sizes of the `main` entries in the table. Each change to the table must adjust it,
// since DCacheMakeRoom relies on it alone to decide on evictions.
uint32_t s_bytesUsed;
// Next number to try for a file name; 0 means not seeded yet, so 0 is never used in a name.
uint16_t s_nextNumber;

const char kIndexName[] = "MAIN.NDX";

// The table holds a 32-bit integer per URL, and the entry's pointer is stored in it. This works
// only where pointers are 32 bits wide.
DiskCacheEntry* EntryAt(int32_t data) { return reinterpret_cast<DiskCacheEntry*>(data); }

// The main cache directory with its trailing '\', or empty when there is none. An empty
// setting means no main cache, never the root of the drive.
const char* MainDir() { return Prefs.disk_cache_directory; }
bool HaveMainDir() { return MainDir()[0] != 0; }

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Frees the memory only; the file on disk stays. Callers that want the file gone must delete it
// first, while `path` is still there.
void FreeEntryRecord(DiskCacheEntry* e) {
    if (!e) return;
    Mem_Free(e->path);
    Mem_Free(e);
}

void FreeMacros() {
    while (PathMacro* m = s_macros) {
        s_macros = m->next;
        Mem_Free(m->name);
        Mem_Free(m->path);
        Mem_Free(m);
    }
}

void FreeRoots() {
    while (DiskCacheRoot* r = s_roots) {
        s_roots = r->next;
        Mem_Free(r->prefix);
        Mem_Free(r->directory);
        Mem_Free(r);
    }
}

uint32_t LimitBytes() {
    int32_t kb = Prefs.disk_cache_size_kb;
    // A zero or negative setting gives a limit of 0, under which DCacheMakeRoom(0) evicts each
    // main entry that has a size.
    return kb > 0 ? (uint32_t)kb * 1024u : 0;
}

// 1 with the file's length, 0 when it does not exist; -1 when it exists but has no length.
int FileLength(const char* path, uint32_t* length) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(path, GetFileExInfoStandard, &data)) {
        return GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND
                   ? 0
                   : -1;
    }
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
    *length = data.nFileSizeHigh ? 0xFFFFFFFFu : data.nFileSizeLow;
    return 1;
}

char* DCache_ReadSection(const char* section) {
    uint32_t size = 1024;
    for (;;) {
        char* buffer = static_cast<char*>(Mem_AllocRaw(size));
        if (!buffer) return nullptr;
        DWORD n = GetPrivateProfileSectionA(section, buffer, size, App.ini_path);
        // The call returns size - 2 when the section was cut off. With size 1024 a result of 1022
        // fails this test and the read is repeated with 2048; 1021 or less is complete. The result
        // is a run of zero-ended lines closed by an empty one, and the caller frees it.
        if (n + 2 < size) {
            if (n == 0) {
                Mem_Free(buffer);
                return nullptr;
            }
            return buffer;
        }
        Mem_Free(buffer);
        if (size >= 0x1000000u) return nullptr;
        size *= 2;
    }
}

// Every separator run of the line ends a field; at most INDEX_FIELDS fields.
int SplitFields(char* line, char** fields) {
    int n = 0;
    char* p = line;
    while (*p && n < INDEX_FIELDS) {
        while (*p == '\t' || *p == ' ') ++p;
        // Blanks at the end of a line must not produce an empty last field.
        if (!*p) break;
        fields[n++] = p;
        while (*p && *p != '\t' && *p != ' ') ++p;
        if (*p) *p++ = 0;
    }
    return n;
}

uint32_t Number(const char* text) { return (uint32_t)strtoul(text, nullptr, 10); }

void AddRoot(const char* prefix, const char* directory) {
    DiskCacheRoot* r = static_cast<DiskCacheRoot*>(Mem_Alloc(sizeof(DiskCacheRoot)));
    char* p = Str_Dup(prefix);
    char* d = DCache_ExpandPath(directory);
    if (!r || !p || !d) {
        Mem_Free(r);
        Mem_Free(p);
        Mem_Free(d);
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return;
    }
    r->prefix = p;
    r->directory = d;
    // Roots go in at the front, so DCacheMapRoot tries the one read last first.
    r->next = s_roots;
    s_roots = r;
}

void AddEntryLine(char** f, int n, bool counted, const char* indexDir) {
    // The fields are F, URL, size, last modified, expires, last access, type and file, then the
    // optional use count and spare value. DCache_WriteIndex writes the same order, so both must
    // change together.
    if (n < 8) return;
    DiskCacheEntry* e = static_cast<DiskCacheEntry*>(Mem_Alloc(sizeof(DiskCacheEntry)));
    char* path = nullptr;
    if (e) {
        // A '\' marks a full path, which may start with a macro. A bare name belongs to the
        // index's own directory: "~kvt1a.tmp" beside "c:\cache\MAIN.NDX" becomes
        // "c:\cache\~kvt1a.tmp".
        if (strchr(f[7], '\\')) {
            path = DCache_ExpandPath(f[7]);
        } else {
            path =
                static_cast<char*>(Mem_AllocRaw((uint32_t)(strlen(indexDir) + strlen(f[7]) + 1)));
            if (path) {
                strcpy(path, indexDir);
                strcat(path, f[7]);
            }
        }
    }
    if (!e || !path) {
        Mem_Free(e);
        Mem_Free(path);
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return;
    }
    e->path = path;
    e->content_type = Atom_Get(f[6]);
    e->main = counted ? 1 : 0;
    e->use_count = n > 8 ? Number(f[8]) : 0;
    e->spare = n > 9 ? Number(f[9]) : 0;
    e->last_modified = (int32_t)Number(f[3]);
    e->expires = (int32_t)Number(f[4]);
    e->last_access = Number(f[5]);
    e->size = Number(f[2]);
    if (counted) {
        // A main entry must name a cache file of the main directory of exactly its size; any
        // other line (a crafted index naming files elsewhere) is dropped.
        uint32_t length = 0;
        int known = DCache_IsCacheFile(path) ? FileLength(path, &length) : 0;
        // A result of -1 keeps the entry: the file is there, but its length could not be read, so
        // a mismatch is not proven.
        if (known == 0 || (known == 1 && length != e->size)) {
            FreeEntryRecord(e);
            return;
        }
    }
    // The first line for a URL wins. As the main index is read before the others, a main copy
    // takes precedence over a read-only one.
    if (Hash_Find(s_index, f[1], nullptr, nullptr) >= 0 ||
        Hash_Add(s_index, f[1], nullptr, reinterpret_cast<int32_t>(e)) < 0) {
        FreeEntryRecord(e);
        return;
    }
    if (counted) s_bytesUsed += e->size;
}

int DCache_ReadIndex(const char* indexPath, bool counted) {
    char* path = DCache_ExpandPath(indexPath);
    if (!path) return 0;
    FILE* f = s_index ? fopen(path, "rt") : nullptr;
    char* line = f ? static_cast<char*>(Mem_AllocRaw(INDEX_LINE)) : nullptr;
    if (!line) {
        if (f) fclose(f);
        Mem_Free(path);
        return 0;
    }
    // The file is already open, so its path can be cut after the last '\' and serve as the
    // directory for bare file names. Without a '\' the directory is empty and such names stay
    // relative.
    char* slash = strrchr(path, '\\');
    if (slash)
        slash[1] = 0;
    else
        path[0] = 0;
    while (fgets(line, INDEX_LINE, f)) {
        size_t len = strlen(line);
        if (len && line[len - 1] == '\n') line[--len] = 0;
        if (len && line[len - 1] == '\r') line[--len] = 0;
        char* fields[INDEX_FIELDS];
        int n = SplitFields(line, fields);
        if (n == 0) continue;
        if (strcmp(fields[0], "F") == 0)
            AddEntryLine(fields, n, counted, path);
        else if (strcmp(fields[0], "R") == 0 && n >= 3)
            AddRoot(fields[1], fields[2]);
    }
    fclose(f);
    Mem_Free(line);
    Mem_Free(path);
    return 1;
}

int DCache_ReadDiskCaches() {
    int read = 0;
    if (HaveMainDir()) {
        char path[MAX_PATH + 16];
        snprintf(path, sizeof path, "%s%s", MainDir(), kIndexName);
        // Read first, and before macros are defined, so that its entries win over duplicates in
        // the read-only caches.
        read += DCache_ReadIndex(path, true);
    }
    char* caches = DCache_ReadSection("DiskCaches");
    // Each line is "section=index path": the left side names another section that holds the macros
    // for that index. The '=' is overwritten with a zero while the key is used and then put back,
    // because the loop's strlen(line) + 1 must span the whole line to reach the next one.
    for (char* line = caches; line && *line; line += strlen(line) + 1) {
        char* eq = strchr(line, '=');
        if (!eq) continue;
        *eq = 0;
        // Macros of the previous cache must not apply to this one's paths.
        FreeMacros();
        char* section = DCache_ReadSection(line);
        for (char* m = section; m && *m; m += strlen(m) + 1) {
            char* meq = strchr(m, '=');
            if (!meq) continue;
            *meq = 0;
            PathMacro* macro = static_cast<PathMacro*>(Mem_Alloc(sizeof(PathMacro)));
            // Four more than the key: "$(", ")" and the ending zero. The key DOCS needs 8 bytes
            // for "$(DOCS)".
            char* name = static_cast<char*>(Mem_AllocRaw((uint32_t)strlen(m) + 4));
            char* value = Str_Dup(meq + 1);
            if (!macro || !name || !value) {
                Mem_Free(macro);
                Mem_Free(name);
                Mem_Free(value);
                Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
                *meq = '=';
                continue;
            }
            sprintf(name, "$(%s)", m);
            *meq = '=';
            macro->name = name;
            macro->path = value;
            macro->next = s_macros;
            s_macros = macro;
        }
        Mem_Free(section);
        read += DCache_ReadIndex(eq + 1, false);
        *eq = '=';
    }
    Mem_Free(caches);
    return read;
}

// Deletes a file only when it is one of the main cache's own.
void DeleteCacheFile(const char* path) {
    if (path && DCache_IsCacheFile(path)) DeleteFileA(path);
}

int DCache_RemoveIndex(int32_t position) {
    int32_t data = 0;
    if (!s_index || Hash_GetByIndex(s_index, position, nullptr, nullptr, &data) != 0) return 0;
    DiskCacheEntry* e = EntryAt(data);
    if (e) {
        if (e->main) {
            // Never subtracts more than the total, as an unsigned wrap would make the cache look
            // overfull. With 300 in use and an entry of 500, the result is 0.
            s_bytesUsed -= e->size < s_bytesUsed ? e->size : s_bytesUsed;
            DeleteCacheFile(e->path);
        }
        FreeEntryRecord(e);
    }
    // The slot goes last: until then its stored pointer refers to the freed record, so nothing may
    // look up the table between the two steps.
    Hash_DeleteIndex(s_index, position);
    return 1;
}

int32_t DCache_PickVictim() {
    int32_t best = -1;
    DiskCacheEntry* chosen = nullptr;
    for (int32_t i = 0; i < Hash_Count(s_index); ++i) {
        int32_t data = 0;
        Hash_GetByIndex(s_index, i, nullptr, nullptr, &data);
        DiskCacheEntry* e = EntryAt(data);
        if (!e || !e->main) continue;
        // The least used entry goes first, and among equals the one accessed longest ago. With use
        // counts 3, 1, 1 and access times 50, 90, 70 the third is chosen. On a full tie the
        // earlier position stays. The result is -1 when the table has no main entry.
        if (!chosen || e->use_count < chosen->use_count ||
            (e->use_count == chosen->use_count &&
             (int32_t)e->last_access < (int32_t)chosen->last_access)) {
            chosen = e;
            best = i;
        }
    }
    return best;
}

// A byte that would split or end an index line.
bool SplitsLine(const char* text) {
    // Read as unsigned so that bytes from 0x80 up do not turn negative and count as control
    // characters.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p <= ' ' || *p == 0x7f) return true;
    return false;
}

// The media type without parameters or anything else that would break the line.
void BareType(Atom type, char* out, size_t size) {
    const char* name = Atom_Name(type);
    if (!name) name = "";
    size_t n = 0;
    while (name[n] && name[n] != ';' && (unsigned char)name[n] > ' ' && name[n] != 0x7f) ++n;
    // An empty type would vanish between two tabs and shift each later field by one when the line
    // is read back, so a general type stands in. "text/html; charset=x" is cut to "text/html".
    if (n == 0) {
        name = "application/octet-stream";
        n = strlen(name);
    }
    if (n >= size) n = size - 1;
    memcpy(out, name, n);
    out[n] = 0;
}

void DCache_WriteIndex() {
    if (!HaveMainDir() || !s_index) return;
    char path[MAX_PATH + 16], fresh[MAX_PATH + 16];
    snprintf(path, sizeof path, "%s%s", MainDir(), kIndexName);
    // The index is written under a second name and moved over the old one only after a complete
    // write, so a full disk or a failed write leaves the previous index in place.
    snprintf(fresh, sizeof fresh, "%s%s.new", MainDir(), kIndexName);
    FILE* f = fopen(fresh, "wt");
    if (!f) return;
    bool ok = true;
    for (int32_t i = 0; i < Hash_Count(s_index) && ok; ++i) {
        const char* url = nullptr;
        int32_t data = 0;
        Hash_GetByIndex(s_index, i, &url, nullptr, &data);
        DiskCacheEntry* e = EntryAt(data);
        // Entries of read-only caches stay out, as their own index files describe them.
        if (!e || !e->main || !url || SplitsLine(url)) continue;
        char type[256];
        BareType(e->content_type, type, sizeof type);
        // A directory with a blank would split the line: the bare name reads back the same.
        const char* file = e->path;
        if (SplitsLine(file)) file = strrchr(file, '\\') + 1;
        // Times are written as unsigned 32-bit numbers and cast back on reading: -1 is stored as
        // 4294967295 and returns as -1.
        ok = fprintf(f, "F\t%s\t%lu\t%lu\t%lu\t%lu\t%s\t%s\t%lu\t%lu\n", url,
                     (unsigned long)e->size, (unsigned long)(uint32_t)e->last_modified,
                     (unsigned long)(uint32_t)e->expires, (unsigned long)e->last_access, type, file,
                     (unsigned long)e->use_count, (unsigned long)e->spare) > 0;
    }
    // Buffered output may reach the disk only here or at the close, so both results count before
    // the old index is replaced.
    if (fflush(f) != 0) ok = false;
    if (fclose(f) != 0) ok = false;
    if (!ok || !MoveFileExA(fresh, path, MOVEFILE_REPLACE_EXISTING)) DeleteFileA(fresh);
}

void DCache_DeleteAll() {
    if (!HaveMainDir() || !s_index) return;
    // Going down from the last position means that a removal which closes up the table cannot make
    // the walk skip an entry.
    for (int32_t i = Hash_Count(s_index) - 1; i >= 0; --i) {
        int32_t data = 0;
        Hash_GetByIndex(s_index, i, nullptr, nullptr, &data);
        if (EntryAt(data) && EntryAt(data)->main) DCache_RemoveIndex(i);
    }
    char path[MAX_PATH + 16];
    snprintf(path, sizeof path, "%s%s", MainDir(), kIndexName);
    DeleteFileA(path);
}

bool NamedByIndex(const char* path) {
    for (int32_t i = 0; i < Hash_Count(s_index); ++i) {
        int32_t data = 0;
        Hash_GetByIndex(s_index, i, nullptr, nullptr, &data);
        // Compared without case, as Windows file names are, since an index may spell the path
        // differently.
        if (EntryAt(data) && EntryAt(data)->path && Str_CaseCmp(EntryAt(data)->path, path) == 0)
            return true;
    }
    return false;
}

void DCache_SweepOrphans() {
    if (!HaveMainDir()) return;
    char pattern[MAX_PATH + 16];
    snprintf(pattern, sizeof pattern, "%s~kvt*.tmp", MainDir());
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern, &found);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        // The search pattern is wider than the cache's naming rule: "~kvtnotes.tmp" matches the
        // pattern but is no cache name, and must survive.
        if (!DCache_IsCacheName(found.cFileName)) continue;
        char path[MAX_PATH + 16];
        snprintf(path, sizeof path, "%s%s", MainDir(), found.cFileName);
        // Needs the loaded table, so DCacheShutdown sweeps before it releases the entries.
        if (!NamedByIndex(path)) DeleteFileA(path);
    } while (FindNextFileA(h, &found));
    FindClose(h);
}

// The "file:///" URL of a local path.
char* DCache_FileUrl(const char* path) {
    char* url = static_cast<char*>(Mem_AllocRaw((uint32_t)strlen(path) + 9));
    if (!url) return nullptr;
    strcpy(url, "file:///");
    strcat(url, path);
    // The drive's colon, never the scheme's (a path may have no drive).
    if (char* colon = strrchr(url + 8, ':')) *colon = '|';
    for (char* p = url + 7; *p; ++p)
        if (*p == '\\') *p = '/';
    return url;
}

// Whether the rest of a URL after a root's prefix stays inside the root's directory.
bool StaysInRoot(const char* rest) {
    // The rest is appended to a directory, so parent steps, separators of the other kind, drive or
    // stream colons and queries are refused. The loop below refuses the escaped forms too, in
    // either case: "a%2Fb.htm" fails like "a%2fb.htm".
    if (strstr(rest, "..") || strpbrk(rest, "\\:?")) return false;
    for (const char* p = strchr(rest, '%'); p; p = strchr(p + 1, '%')) {
        if (Str_CaseCmpN(p, "%2f", 3) == 0 || Str_CaseCmpN(p, "%5c", 3) == 0 ||
            Str_CaseCmpN(p, "%2e", 3) == 0 || Str_CaseCmpN(p, "%3a", 3) == 0 ||
            Str_CaseCmpN(p, "%00", 3) == 0)
            return false;
    }
    return true;
}

// Each output may be null. Ownership of `p` goes to the caller through `path`, or the string is
// freed here when nobody asked for it.
void SetOuts(Atom* type, uint32_t* size, char** path, Atom t, uint32_t s, char* p) {
    if (type) *type = t;
    if (size) *size = s;
    if (path)
        *path = p;
    else
        Mem_Free(p);
}

// ---- The table's entries ----

DiskCacheEntry* DCacheLookup(const char* url, Atom* type, uint32_t* size, char** path) {
    int32_t data = 0;
    DiskCacheEntry* e =
        s_index && url && Hash_Find(s_index, url, nullptr, &data) >= 0 ? EntryAt(data) : nullptr;
    if (!e) return nullptr;
    // The caller gets its own copy of the path, since an eviction frees the entry's. The returned
    // entry still belongs to the table, and on a miss the outputs are left untouched.
    SetOuts(type, size, path, e->content_type, e->size, path ? Str_Dup(e->path) : nullptr);
    return e;
}

void DCacheTouch(DiskCacheEntry* e) {
    if (!e) return;
    ++e->use_count;
    e->last_access = (uint32_t)time(nullptr);
}

int DCacheMakeRoom(uint32_t need) {
    uint32_t limit = LimitBytes();
    // Added in 64 bits so that a large `need` cannot wrap below the limit. With a limit of 1000,
    // 900 in use and a need of 200, entries go until at most 800 is in use. When no main entry is
    // left the result is 0, and those already removed stay removed.
    while ((uint64_t)s_bytesUsed + need > limit) {
        int32_t victim = s_index ? DCache_PickVictim() : -1;
        if (victim < 0) return 0;
        DCache_RemoveIndex(victim);
    }
    return 1;
}

DiskCacheEntry* DCacheNewEntry(const char* url, Atom type, uint32_t expected) {
    // A URL with a blank or control character could not be written to the index, so it is not
    // cached at all.
    if (!s_started || !s_index || !url || SplitsLine(url)) return nullptr;
    DiskCacheEntry* existing = DCacheLookup(url, nullptr, nullptr, nullptr);
    // A read-only cache already serves this URL. An existing main entry is no obstacle:
    // DCacheCommit replaces it.
    if (existing && !existing->main) return nullptr;
    if (expected > LimitBytes()) return nullptr;  // evicting could never make it fit
    if (!DCacheMakeRoom(expected)) return nullptr;
    // This also creates the empty file that reserves the name, so a failure after this point has
    // to delete it.
    char* name = DCache_NewFileName();
    if (!name) return nullptr;
    DiskCacheEntry* e = static_cast<DiskCacheEntry*>(Mem_Alloc(sizeof(DiskCacheEntry)));
    if (!e) {
        DeleteFileA(name);
        Mem_Free(name);
        return nullptr;
    }
    e->size = expected;
    e->content_type = type;
    e->path = name;
    e->main = 1;
    return e;
}

void DCacheFreeEntry(DiskCacheEntry* e) {
    // Not in the index, so its file holds no live copy.
    if (e && e->main) DeleteCacheFile(e->path);
    FreeEntryRecord(e);
}

int DCacheRemoveUrl(const char* url) {
    int32_t position = s_index && url ? Hash_Find(s_index, url, nullptr, nullptr) : -1;
    return position >= 0 ? DCache_RemoveIndex(position) : 0;
}

void DCacheCommit(DiskCacheEntry* e, const char* url) {
    if (!e) return;
    uint32_t length = 0;
    // The length on disk decides, not the expected one; a missing or empty file is dropped. In
    // each outcome the entry leaves the caller's hands: it is either in the table or freed.
    if (!s_index || !url || FileLength(e->path, &length) != 1 || length == 0) {
        DCacheFreeEntry(e);
        return;
    }
    e->size = length;
    e->verified = 1;
    // The older copy has to go first, so that the URL has one entry and the old size leaves
    // s_bytesUsed. The new copy has a file name of its own and is not affected.
    DCacheRemoveUrl(url);
    if (Hash_Add(s_index, url, nullptr, reinterpret_cast<int32_t>(e)) < 0) {
        DCacheFreeEntry(e);
        return;
    }
    s_bytesUsed += length;
}

char* DCacheMapRoot(const char* url, Atom* type, uint32_t* size, char** path) {
    if (!url) return nullptr;
    for (DiskCacheRoot* r = s_roots; r; r = r->next) {
        size_t n = strlen(r->prefix);
        if (strncmp(url, r->prefix, n) != 0) continue;
        const char* rest = url + n;
        // The first matching prefix decides: a refused rest ends the search rather than trying
        // other roots.
        if (!StaysInRoot(rest)) return nullptr;
        char* local =
            static_cast<char*>(Mem_AllocRaw((uint32_t)(strlen(r->directory) + strlen(rest) + 1)));
        char* result = nullptr;
        if (local) {
            strcpy(local, r->directory);
            strcat(local, rest);
            result = DCache_FileUrl(local);
        }
        if (!result) {
            Mem_Free(local);
            Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
            return nullptr;
        }
        SetOuts(type, size, path, 0, 0, local);
        return result;
    }
    return nullptr;
}

// Gives the file URL of a cached copy, else that of a root's file, else a copy of the URL itself
// with a null path. The caller frees the result and the path; a null path is how DCacheOpen
// recognises a miss.
char* DCacheLocalUrl(const char* url, Atom* type, uint32_t* size, char** path) {
    char* local = nullptr;
    if (DiskCacheEntry* e = DCacheLookup(url, type, size, &local)) {
        DCacheTouch(e);
        char* result = local ? DCache_FileUrl(local) : nullptr;
        SetOuts(nullptr, nullptr, path, 0, 0, local);
        return result;
    }
    if (char* mapped = DCacheMapRoot(url, type, size, path)) return mapped;
    SetOuts(type, size, path, 0, 0, nullptr);
    return Str_Dup(url);
}

int DCacheOpen(WindowContext* window, FileReadState* reader, const char* url, char** path_out) {
    Request* r = reader->request;
    Atom type = 0;
    uint32_t size = 0;
    char* path = nullptr;
    // Asked beforehand because DCacheLocalUrl does not tell a cached copy from a root's file, and
    // only the former has a stored type. A root's file gets its type from the suffix.
    bool hit = DCacheLookup(url, nullptr, nullptr, nullptr) != nullptr;
    // Only the outputs are wanted, so the URL is freed at once. The call also counts as a use of
    // the entry.
    Mem_Free(DCacheLocalUrl(url, &type, &size, &path));
    r->content_length = (int32_t)size;
    if (!path) {
        if (reader->status) *reader->status = LOAD_NOT_FOUND;
        Err_Report(window, IDS_FILE_NOT_FOUND, url ? url : "", nullptr);
        return THREAD_DONE;
    }
    if (hit)
        r->content_type = type;
    else
        r->content_type = FileProto_TypeFromSuffix(path, &r->content_encoding, nullptr);
    *path_out = path;
    return 0;
}

// The file reader in its cache mode; every later state is the file reader's own.
int DCacheLoad(WindowContext* window, int32_t state, void** data) {
    // Only the first call opens the file; the flag is set before that, so the reader already sees
    // a cache load.
    if (state != 0) return FileProto_Load(window, state, data);
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (p && p->request) p->request->flags |= REQ_FROM_CACHE;
    return FileProto_Open(window, data, FILE_MODE_CACHE);
}

int DCacheInit() {
    if (s_started) return 1;
    s_bytesUsed = 0;
    // A disabled cache is a successful start that leaves s_started false, so DCacheNewEntry
    // refuses and look-ups miss.
    if (!Prefs.enable_disk_cache) return 1;
    s_index = Hash_New();
    if (!s_index) return 0;
    s_started = true;
    FreeRoots();
    FreeMacros();
    char* dir = Prefs.disk_cache_directory;
    size_t n = strlen(dir);
    // Added before any index is read, because paths are built by plain joining and
    // DCache_IsCacheFile expects the name right after the directory. The test leaves room for the
    // '\' and the zero.
    if (n && dir[n - 1] != '\\' && n + 1 < sizeof Prefs.disk_cache_directory) {
        dir[n] = '\\';
        dir[n + 1] = 0;
    }
    DCache_ReadDiskCaches();
    FreeMacros();
    // Trims a cache that is over the limit, as after the size setting was lowered between runs.
    DCacheMakeRoom(0);
    return 1;
}

void DCacheShutdown() {
    if (!s_started || !Prefs.enable_disk_cache) return;
    if (Prefs.disk_cache_clear_on_exit) {
        DCache_DeleteAll();
    } else {
        DCache_WriteIndex();
        DCache_SweepOrphans();
    }
    FreeMacros();
    // The records are freed while the table can still list them; the table follows at once, so its
    // stale pointers are not used.
    for (int32_t i = 0; i < Hash_Count(s_index); ++i) {
        int32_t data = 0;
        Hash_GetByIndex(s_index, i, nullptr, nullptr, &data);
        FreeEntryRecord(EntryAt(data));
    }
    Hash_Delete(s_index);
    s_index = nullptr;
    FreeRoots();
    s_bytesUsed = 0;
    // A later start (a test, or the preferences after an exit that was cancelled) reads anew.
    s_started = false;
}

void DCacheClear() {
    int16_t saved = Prefs.disk_cache_clear_on_exit;
    // Borrows the clear-on-exit setting so that the shutdown deletes the files and the index; the
    // user's value is put back after the restart.
    Prefs.disk_cache_clear_on_exit = 1;
    DCacheShutdown();
    DCacheInit();
    Prefs.disk_cache_clear_on_exit = saved;
}

uint32_t DCacheBytesUsed() { return s_bytesUsed; }

void DCacheTakeDirectory(const char* directory) {
    Str_CopyN(Prefs.disk_cache_directory, directory ? directory : "",
              sizeof Prefs.disk_cache_directory - 1);
}

// A cache whose directory changed under it would serve nothing of what it held and never
// delete those files (it deletes only in its own directory): the old directory is emptied
// while it is still the cache's, and the new one is read.
void DCacheSetDirectory(const char* directory) {
    // Remembered now, because the shutdown resets s_started and the restart below depends on it.
    const bool running = s_started && Prefs.enable_disk_cache;
    if (running) {
        int16_t saved = Prefs.disk_cache_clear_on_exit;
        Prefs.disk_cache_clear_on_exit = 1;
        DCacheShutdown();
        Prefs.disk_cache_clear_on_exit = saved;
    }
    DCacheTakeDirectory(directory);
    if (running) DCacheInit();
}

}  // namespace

char* DCache_ExpandPath(const char* path) {
    if (!path) return nullptr;
    char* result = nullptr;
    // Only a macro at the very start of the path is replaced, and the one defined last is tried
    // first. With $(DOCS) as "d:/docs", "$(DOCS)/a.htm" becomes "d:\docs\a.htm". A path without a
    // macro is copied with its slashes as they are. The caller frees the result.
    for (PathMacro* m = s_macros; m && !result; m = m->next) {
        size_t n = strlen(m->name);
        if (strncmp(path, m->name, n) != 0) continue;
        result =
            static_cast<char*>(Mem_AllocRaw((uint32_t)(strlen(m->path) + strlen(path + n) + 1)));
        if (!result) return nullptr;
        strcpy(result, m->path);
        strcat(result, path + n);
    }
    if (!result) return Str_Dup(path);
    for (char* p = result; *p; ++p)
        if (*p == '/') *p = '\\';
    return result;
}

bool DCache_IsCacheName(const char* name) {
    if (Str_CaseCmpN(name, "~kvt", 4) != 0) return false;
    const char* p = name + 4;
    int digits = 0;
    while (IsHex(*p)) ++p, ++digits;
    // One to four hex digits cover the 16-bit numbers of DCache_NewFileName: "~kvt1a2f.tmp"
    // passes, "~kvt.tmp" and "~kvt12345.tmp" do not.
    return digits >= 1 && digits <= 4 && Str_CaseCmp(p, ".tmp") == 0;
}

bool DCache_IsCacheFile(const char* path) {
    if (!HaveMainDir() || !path) return false;
    size_t n = strlen(MainDir());
    // The length test comes first so that path + n is inside the string. Refusing further
    // separators limits the match to files directly in the directory, not in folders below it.
    return strlen(path) > n && Str_CaseCmpN(path, MainDir(), (int32_t)n) == 0 &&
           !strchr(path + n, '\\') && !strchr(path + n, '/') && DCache_IsCacheName(path + n);
}

char* DCache_NewFileName() {
    if (!HaveMainDir()) return nullptr;
    if (!s_nextNumber) s_nextNumber = (uint16_t)(GetTickCount() ^ GetCurrentProcessId());
    char path[MAX_PATH + 16];
    // 65536 tries take the 16-bit counter once round all its values, whatever the start; 0 is
    // skipped.
    for (uint32_t tries = 0; tries < 0x10000; ++tries) {
        uint16_t number = s_nextNumber++;
        if (!number) continue;
        snprintf(path, sizeof path, "%s~%s%x.tmp", MainDir(), "kvt", number);
        // Created exclusively in the cache directory itself, so no live copy is reused.
        HANDLE h = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            CloseHandle(h);
            char* name = Str_Dup(path);
            if (!name) DeleteFileA(path);
            return name;
        }
        // A taken name leads to the next number. Other errors, such as a missing directory, would
        // recur for each name, so the search ends.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return nullptr;
    }
    return nullptr;
}

// ---- The table ----

// Until the module registers, the cache is off: every look-up misses, nothing is written or read.
namespace {
// Reports success, as DCacheInit does for a disabled cache, so that a start without the module is
// not a failure.
int DCacheOff() { return 1; }
int DCacheNothingToLoad(WindowContext*, int32_t, void**) { return THREAD_DONE; }

constexpr DCacheServices Defaults() {
    DCacheServices d = {DCACHE_SERVICES(SERVICE_DEFAULT)};
    d.DCache_Init = DCacheOff;
    d.DCache_Load = DCacheNothingToLoad;
    // The directory is still stored while the cache is off, so that a later start finds the
    // setting.
    d.DCache_SetDirectory = DCacheTakeDirectory;
    return d;
}
}  // namespace

SERVICE_DEFINE_TABLE(DCacheServices, DCACHE_SERVICES, DCache_SetServices)

void DCache_Register() {
    // Static, so the table outlives this call: DCache_SetServices receives its address, not a
    // copy. The same holds for the protocol record below.
    static const DCacheServices services = [] {
        DCacheServices s = {};
        s.DCache_Lookup = DCacheLookup;
        s.DCache_Touch = DCacheTouch;
        s.DCache_NewEntry = DCacheNewEntry;
        s.DCache_FreeEntry = DCacheFreeEntry;
        s.DCache_Commit = DCacheCommit;
        s.DCache_Clear = DCacheClear;
        s.DCache_BytesUsed = DCacheBytesUsed;
        s.DCache_MakeRoom = DCacheMakeRoom;
        s.DCache_RemoveUrl = DCacheRemoveUrl;
        s.DCache_Open = DCacheOpen;
        s.DCache_MapRoot = DCacheMapRoot;
        s.DCache_Load = DCacheLoad;
        s.DCache_LocalUrl = DCacheLocalUrl;
        s.DCache_Init = DCacheInit;
        s.DCache_Shutdown = DCacheShutdown;
        s.DCache_SetDirectory = DCacheSetDirectory;
        s.CacheWriter_New = CacheWriterNew;
        return s;
    }();
    DCache_SetServices(&services);
    // The load driver's pseudo protocol for URLs the cache serves; never in the registry.
    static const Protocol record = {"dcache", nullptr, DCache_Load};
    Proto_SetCacheProtocol(&record);
}

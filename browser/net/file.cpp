// The "file" protocol: maps "file:" URLs to local paths, hands URLs of other hosts to FTP, and
// reads local files (and the disk cache's copies) into the stream stack.
#include "browser/net/file.h"

#include <windows.h>
#include <io.h>

#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/conv.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/filetype.h"
#include "browser/core/host.h"
#include "browser/core/mem.h"
#include "browser/core/proto.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/net/dcache.h"
#include "browser/services.h"

// Runs a load as a series of steps, one for each call of FileProto_Load. The open step swaps the
// LoadParams in *data for a FileReadState, finds the local path, opens the file and builds the
// stream chain; the read step pushes one block and asks to be called again. A stream with a set-up
// step runs that first, and the status it leaves decides whether reading follows. The
// FileReadState holds the file and the stream until a step ends them and sets both pointers to
// null. The functions near the end answer questions about types, encodings and suffixes from the
// file-type table.
enum { SUFFIX_MAX = 32 };

static char s_preferredSuffix[SUFFIX_MAX];

static void File_SetStatus(int32_t* status, int32_t value) {
    if (status) *status = value;
}

static const char* File_WorkingUrl(const Request* r) {
    return r && r->dest ? r->dest->working_url : nullptr;
}

// Only these two encodings let FileProto_Open put the line-end filter in front of the chain. Data
// of another encoding, such as "binary", must reach the stream byte for byte.
static bool File_IsTextEncoding(Atom encoding) {
    const char* name = Atom_Name(encoding);
    return name && (strcmp(name, "7bit") == 0 || strcmp(name, "8bit") == 0);
}

// An empty host, "localhost" or this machine's name.
static bool File_IsLocalHost(const char* host) {
    // A null host counts as local too, so FileProto_LocalPath tests for null itself before it
    // asks.
    return !host || !*host || Str_CaseCmp(host, "localhost") == 0 ||
           Str_CaseCmp(host, Host_LocalName()) == 0;
}

// The URL's path with its punctuation, still escaped; null when memory runs out.
static char* File_UrlPath(const char* url) {
    return URL_Parse(url, nullptr, URL_PART_PATH | URL_PART_PUNCTUATION);
}

// Opens a plain file on disk for reading. Directories fail like missing files, and so do
// devices and pipes (a link to "c:\con" would otherwise block the program in its read).
static FILE* File_OpenLocal(const char* path) {
    DWORD attributes = GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return nullptr;
    FILE* f = fopen(path, "rb");
    if (!f) return nullptr;
    // The FILE keeps ownership of this handle, so fclose alone may close it.
    HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(f)));
    if (GetFileType(h) != FILE_TYPE_DISK) {
        fclose(f);
        return nullptr;
    }
    return f;
}

// Clearing the pointer makes a second call harmless, as when FileProto_Abort follows a finished
// read.
static void File_Close(FileReadState* s) {
    if (s->file) fclose(s->file);
    s->file = nullptr;
}

// A directory URL loses its trailing '/' (not the root's): the load moves. 1 when it moved.
static int File_RedirectDirectory(Request* r, int32_t* status) {
    const char* url = File_WorkingUrl(r);
    char* path = File_UrlPath(url);
    size_t n = path ? strlen(path) : 0;
    bool directory = n > 1 && path[n - 1] == '/';
    Mem_Free(path);
    if (!directory) return 0;
    const char* slash = strrchr(url, '/');
    char* cut = Str_DupN(url, (int32_t)(slash - url));
    if (cut) Dest_SetUrl(r->dest, cut);
    Mem_Free(cut);
    File_SetStatus(status, LOAD_MOVED);
    return 1;
}

static void File_ReportNotFound(WindowContext* window, FileReadState* s, const char* url) {
    File_SetStatus(s->status, LOAD_NOT_FOUND);
    Err_Report(window, IDS_FILE_NOT_FOUND, url ? url : "", nullptr);
}

// FILE_MODE_FILE resolves the URL here; the other mode asks DCache_Open for the local copy. The
// result is the next state for FileProto_Load, or an end. When the load ends before the
// FileReadState exists, *data still holds the LoadParams; afterwards it holds the FileReadState,
// and the LoadParams are gone.
int FileProto_Open(WindowContext* window, void** data, int mode) {
    LoadParams* p = static_cast<LoadParams*>(*data);
    if (!p) return THREAD_DONE;
    Request* r = p->request;
    if (mode == FILE_MODE_FILE) {
        const char* url = File_WorkingUrl(r);
        if (!url || !*url) {
            File_SetStatus(p->status, LOAD_FILE_NO_URL);
            return THREAD_DONE;
        }
        if (File_RedirectDirectory(r, p->status)) return THREAD_DONE;
    }

    FileReadState* s = static_cast<FileReadState*>(Mem_Alloc(sizeof(FileReadState)));
    if (!s) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        File_SetStatus(p->status, LOAD_FAILED);
        return THREAD_DONE;
    }
    s->request = r;
    s->status = p->status;
    Mem_Free(p);
    *data = s;
    // In file mode a null request has already ended above for want of a URL, so this test serves
    // the cache mode.
    if (!r) {
        File_SetStatus(s->status, LOAD_FILE_NO_URL);
        return THREAD_DONE;
    }
    r->content_length = 0;
    s->bytes_read = 0;

    const char* url = File_WorkingUrl(r);
    char* path = nullptr;
    int next;
    if (mode == FILE_MODE_FILE) {
        next = FileProto_Resolve(window, s, url, &path);
    } else {
        // A cache hit names only the type; its encoding follows the type, so that no encoding
        // of an earlier load decides about the line-end filter.
        r->content_encoding = 0;
        next = DCache_Open(window, s, url, &path);
        if (next == 0 && !r->content_encoding)
            r->content_encoding = FileProto_EncodingOfType(r->content_type);
    }
    // The load has ended or moved, for example to FTP. The callee has dealt with the status, so
    // only a path it may have set is left to free.
    if (next != 0) {
        Mem_Free(path);
        return next;
    }

    FILE* f = path ? File_OpenLocal(path) : nullptr;
    if (!f) {
        Mem_Free(path);
        // A name left from an earlier load would make the save-to-disk writer hand over the wrong
        // file.
        Mem_Free(r->save_to_name);
        r->save_to_name = nullptr;
        File_ReportNotFound(window, s, File_WorkingUrl(r));
        return THREAD_DONE;
    }
    // The save-to-disk writer then knows that the data already lies in a local file.
    Mem_Free(r->save_to_name);
    // The request owns the path from here on, so the later exits do not free it.
    r->save_to_name = path;
    s->file = f;
    // The length comes from seeking to the end. A failed seek or ftell's -1 gives 0, which the
    // progress code takes as unknown; rewind then puts the reader back at the first byte.
    long length = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : 0;
    r->content_length = length > 0 ? (int32_t)length : 0;
    rewind(f);

    Stream* head = Stream_Stack(window, r->content_type, r);
    if (!head) {
        File_Close(s);
        File_SetStatus(s->status, LOAD_NO_CONVERSION);
        return THREAD_DONE;
    }
    if (!(r->flags & REQ_BINARY) && NetToText_Wanted(head) &&
        File_IsTextEncoding(r->content_encoding)) {
        Stream* filter = NetToText_New(head);
        if (!filter) {
            // The head is not yet stored in s->stream, so FileProto_Abort could not find it later;
            // it has to be ended here.
            head->isa->abort(head, 0);
            File_Close(s);
            Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
            File_SetStatus(s->status, LOAD_FAILED);
            return THREAD_DONE;
        }
        head = filter;
    }
    s->stream = head;
    Stream_ShowProgress(window, head, r);
    // Without a set-up step the next call can start reading at once.
    if (!head->isa->setup) return FILE_STATE_READ;

    // The set-up writes its answer through s->status, where FileProto_AfterSetup picks it up.
    // THREAD_ABORT is also the state in which FileProto_Load calls FileProto_Abort, which ends the
    // stream and closes the file.
    return Stream_PushSetup(window, head, r, s->status) ? FILE_STATE_AFTER_SETUP : THREAD_ABORT;
}

// Returns 0 with a new *path when the caller is to open the file; with any other result the load
// has ended or moved and *path is null.
int FileProto_Resolve(WindowContext* window, FileReadState* s, const char* url, char** path) {
    *path = nullptr;
    char* host = URL_Parse(url, nullptr, URL_PART_HOST);
    bool local = File_IsLocalHost(host);
    Mem_Free(host);
    if (!local) return FileProto_ToFtp(window, s, url);

    *path = FileProto_LocalPath(url);
    if (!*path) {
        File_ReportNotFound(window, s, url);
        return THREAD_DONE;
    }
    // The type comes from the name as the URL spells it, escapes and all.
    Request* r = s->request;
    char* escaped = File_UrlPath(url);
    r->content_type =
        FileProto_TypeFromSuffix(escaped ? escaped : "", &r->content_encoding, nullptr);
    Mem_Free(escaped);
    return 0;
}

// "/c|/docs/" turns into "c|/docs/", then "c:\docs\", and at last "c:\docs". A path without a
// drive, such as "/docs/a.txt", keeps its first slash and becomes "\docs\a.txt". The caller frees
// the result.
char* FileProto_LocalPath(const char* url) {
    char* host = URL_Parse(url, nullptr, URL_PART_HOST);
    bool local = host && File_IsLocalHost(host);
    Mem_Free(host);
    if (!local) return nullptr;
    char* path = File_UrlPath(url);
    if (!path) return nullptr;
    // This has to come before the drive test, so that a bar or colon written as an escape ("%7C")
    // is seen as well.
    URL_Unescape(path);
    // "/c|/dir" and "/c:/dir": the slash before the drive goes.
    if ((strchr(path, ':') || strchr(path, '|')) && (path[0] == '/' || path[0] == '\\'))
        memmove(path, path + 1, strlen(path));
    int32_t backslashes = 0;
    for (char* p = path; *p; ++p) {
        if (*p == '|') *p = ':';
        if (*p == '/') *p = '\\';
        if (*p == '\\') ++backslashes;
    }
    size_t n = strlen(path);
    // "c:\" has a single backslash and keeps it, since "c:" alone would mean the current directory
    // of that drive.
    if (n && path[n - 1] == '\\' && backslashes > 1) path[n - 1] = 0;
    return path;
}

int FileProto_ToFtp(WindowContext* window, FileReadState* s, const char* url) {
    const char* rest = strlen(url) >= 5 ? url + 5 : "";
    char* ftp = static_cast<char*>(Mem_AllocRaw((uint32_t)(4 + strlen(rest) + 1)));
    if (!ftp) {
        Err_Report(window, ERR_NO_MEMORY, nullptr, nullptr);
        return THREAD_ABORT;
    }
    strcpy(ftp, "ftp:");
    strcat(ftp, rest);
    Dest_SetUrl(s->request->dest, ftp);
    Mem_Free(ftp);
    File_SetStatus(s->status, LOAD_MOVED);
    return THREAD_DONE;
}

// Reads at most one block per call. A file of 5000 bytes takes three calls: 4096 bytes, 904 bytes,
// then 0, which ends the load. Since a read of 0 bytes can mean the end or a failure, ferror
// decides between them. A put_block that returns 0, as the file writer's does after a write error,
// aborts the load.
int FileProto_Read(WindowContext* window, FileReadState* s) {
    char block[FILE_BLOCK];
    size_t n = s->file ? fread(block, 1, sizeof block, s->file) : 0;
    bool error = !s->file || !s->stream;
    bool end = false;
    if (!error && n > 0) {
        s->bytes_read += (int32_t)n;
        if (s->request->content_length) Progress_Update(window, s->bytes_read);
        if (!s->stream->isa->put_block(s->stream, block, (int32_t)n)) error = true;
    } else if (!error) {
        if (ferror(s->file))
            error = true;
        else
            end = true;
    }
    if (!error && !end) return FILE_STATE_READ;
    File_Close(s);
    Stream* stream = s->stream;
    // Forgotten before it is ended, so that a later abort cannot end the same stream twice.
    s->stream = nullptr;
    if (error) {
        if (stream) stream->isa->abort(stream, 0);
        File_SetStatus(s->status, LOAD_FAILED);
    } else {
        stream->isa->free(stream);
        File_SetStatus(s->status, LOAD_DONE);
    }
    return THREAD_DONE;
}

// A positive answer starts the reading. 0 means that the stream needs no data, as when the file
// writer hands over the local file itself; it is then freed as a success without one block sent. A
// negative answer, or no status to read, aborts it.
int FileProto_AfterSetup(WindowContext* window, FileReadState* s) {
    int32_t answer = s->status ? *s->status : -1;
    if (answer > 0) return FileProto_Read(window, s);
    Stream* stream = s->stream;
    s->stream = nullptr;
    File_Close(s);
    if (answer < 0) {
        if (stream) stream->isa->abort(stream, 0);
        return THREAD_DONE;  // the status stays the set-up's
    }
    if (stream) stream->isa->free(stream);
    File_SetStatus(s->status, LOAD_DONE);
    return THREAD_DONE;
}

// Serves a load stopped at whatever step it had reached. The parts already finished are null and
// are skipped.
int FileProto_Abort(WindowContext*, FileReadState* s) {
    if (!s) return THREAD_DONE;
    if (Stream* stream = s->stream) {
        s->stream = nullptr;
        stream->isa->abort(stream, STREAM_USER_STOP);
    }
    File_Close(s);
    File_SetStatus(s->status, LOAD_FAILED);
    return THREAD_DONE;
}

// The states are the values that the steps return: an open that returns FILE_STATE_READ is
// followed by a call with that state. An unknown state ends the load.
int FileProto_Load(WindowContext* window, int32_t state, void** data) {
    switch (state) {
        case 0:
            return FileProto_Open(window, data, FILE_MODE_FILE);
        case FILE_STATE_AFTER_SETUP:
            return FileProto_AfterSetup(window, static_cast<FileReadState*>(*data));
        case FILE_STATE_READ:
            return FileProto_Read(window, static_cast<FileReadState*>(*data));
        case THREAD_ABORT:
            return FileProto_Abort(window, static_cast<FileReadState*>(*data));
        default:
            return THREAD_DONE;
    }
}

// Looks only at the part after the last '/' and there at the last dot: "/a.b/readme" has none and
// is "text/plain", "/x.tar.gz" is looked up as "gz", and "/docs/" as "html". A name that ends in a
// dot has an empty suffix and, like an unknown one, gives "application/octet-stream" with encoding
// 0.
Atom FileProto_TypeFromSuffix(const char* path, Atom* encoding, Atom* extra) {
    if (extra) *extra = 0;
    if (!path) path = "";
    const char* slash = strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const char* dot = strrchr(name, '.');
    char suffix[SUFFIX_MAX + 1] = "html";  // a name that ends in '/' is an index page
    if (!dot && *name) {
        if (encoding) *encoding = Atom_Get("8bit");
        return Atom_Get("text/plain");
    }
    if (dot) {
        size_t n = strcspn(dot + 1, "/");
        // The buffer has one byte more than this limit, for the terminating null.
        if (n > SUFFIX_MAX) n = SUFFIX_MAX;
        memcpy(suffix, dot + 1, n);
        suffix[n] = 0;
    }
    const FileTypeRecord* record = suffix[0] ? FileType_FindBySuffix(suffix) : nullptr;
    if (record) {
        if (encoding) *encoding = record->encoding;
        return record->type;
    }
    if (encoding) *encoding = 0;
    return Atom_Get("application/octet-stream");
}

Atom FileProto_EncodingOfType(Atom type) {
    const FileTypeRecord* record = FileType_FindAtom(type);
    return record ? record->encoding : Atom_Get("binary");
}

// Takes the first suffix of at most three characters, or the first of all if there is none: with
// "html" and "htm" in the record it returns "htm". This suits the three-letter extensions of the
// file writer's download names.
const char* FileProto_PreferredSuffix(Atom type) {
    const FileTypeRecord* record = FileType_FindAtom(type);
    if (!record || record->suffix_count <= 0) return nullptr;
    char suffix[256];
    int32_t chosen = -1;
    for (int32_t i = 0; i < record->suffix_count && chosen < 0; ++i)
        if (FileType_GetSuffix(suffix, record, i) == 0 && strlen(suffix) <= 3) chosen = i;
    // Fetched again because the loop may have left a later, longer suffix in the buffer.
    if (FileType_GetSuffix(suffix, record, chosen < 0 ? 0 : chosen) != 0) return nullptr;
    Str_CopyN(s_preferredSuffix, suffix, SUFFIX_MAX - 1);
    return s_preferredSuffix;
}

void FileProto_Register() {
    // Static, so the record stays valid after this function returns.
    static const Protocol record = {"file", nullptr, FileProto_Load};
    Proto_Register(&record);
}

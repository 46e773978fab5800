// The save-to-disk writer: ends a load in a file (for a helper application, for the user's own
// choice, or for the image viewer), or hands over the local file that already holds the data.
#include "browser/net/filewriter.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/err.h"
#include "browser/core/filetype.h"
#include "browser/core/ghist.h"
#include "browser/core/mem.h"
#include "browser/core/receive.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/file.h"
#include "browser/net/filewriter_internal.h"
#include "browser/services.h"

namespace {

// Ends a load in a file. One of three constructors makes the writer, with its file already open,
// with a local file that holds the data, or with the choice left to the user. The set-up step then
// answers through the status: 1 to send the data, 0 when the local file will do, -1 to stop. The
// put methods write and remember the first failure in write_error; the end of the stream closes
// the file and starts a helper or calls back, while a failure or an abort deletes a file the
// writer made. Stream pointers are cast to this type, so base must stay first.
struct FileWriter {
    Stream base;
    int32_t content_length;
    int32_t written;
    int16_t write_error;
    FILE* file;
    Request* request;
    Atom type;
    FileTypeRecord* record;
    char* path;
    FileWriterCallback callback;
    void* argument;
    WindowContext* window;
    int16_t ask;
    int16_t owns_file;   // the writer made the file, so it may delete it
    int16_t configured;  // a helper was configured for the type in the dialog
    char* source;        // the local file that holds the data, while the user is asked
};

enum { WRITE_LIMIT = 0x10000, SETUP_WAIT = 2 };

// Shared by the download names and FileWriter_FreePath, so that the numbers in their made-up names
// move on through the whole run.
int32_t s_nameCounter;

FileWriter* Self(Stream* s) { return reinterpret_cast<FileWriter*>(s); }

const char* WorkingUrl(const Request* r) {
    return r && r->dest && r->dest->working_url ? r->dest->working_url : "";
}

void ReportUnableToSave(WindowContext* window, const char* path) {
    Err_Report(window, IDS_UNABLE_TO_SAVE, path ? path : "", nullptr);
}

// Keeps the characters a short file name may safely hold.
void KeepSafe(char* text) {
    char* out = text;
    for (const char* p = text; *p; ++p) {
        unsigned char c = (unsigned char)*p;
        if (c <= ' ' || c >= 0x7f || strchr("\\/:\"*?<>|%.", c)) continue;
        *out++ = (char)c;
    }
    *out = 0;
}

// Windows takes these names as devices whatever extension follows, so callers pass the part before
// the dot. "COM1" matches, "COM10" and "COMMON" do not.
bool IsDeviceName(const char* base) {
    static const char* const devices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
    for (const char* d : devices)
        if (Str_CaseCmp(base, d) == 0) return true;
    return (Str_CaseCmpN(base, "COM", 3) == 0 || Str_CaseCmpN(base, "LPT", 3) == 0) &&
           base[3] >= '0' && base[3] <= '9' && base[4] == 0;
}

// Makes a name of at most eight characters, a dot and three more. "/archive.tar.gz" gives
// "archive.gz": the base ends at the first dot, the extension starts after the last.
// "/longfilename.html" gives "longfile" and, as "html" is too long, the type's preferred suffix,
// or "tmp" if it has none.
void FileWriterDownloadName(char* name, const char* url, Atom type) {
    char base[256] = "", extension[32] = "";
    if (!url) url = "";
    const char* slash = strrchr(url, '/');
    if (slash) {
        size_t n = strcspn(slash + 1, ".");
        Str_CopyN(base, slash + 1, (int32_t)(n < 255 ? n : 255));
    }
    const char* dot = strrchr(url, '.');
    // The dot must come after the last slash, or the end of a host name would be taken for an
    // extension.
    if (dot && slash && dot > slash) Str_CopyN(extension, dot + 1, 31);
    KeepSafe(base);
    KeepSafe(extension);
    if (!base[0] || IsDeviceName(base))
        snprintf(base, sizeof base, "kvt%ld", (long)s_nameCounter++);
    // Cutting after the device test is fine: a name that is cut keeps eight characters, more than
    // any device name in the list.
    base[8] = 0;
    if (strlen(extension) > 3) extension[0] = 0;
    if (!extension[0]) {
        const char* suffix = FileProto_PreferredSuffix(type);
        Str_CopyN(extension, suffix ? suffix : "tmp", 3);
        KeepSafe(extension);
        if (!extension[0]) strcpy(extension, "tmp");
    }
    snprintf(name, FILEWRITER_NAME, "%s.%s", base, extension);
}

// A file in the temporary directory under the download name, never one that exists.
FILE* OpenTemporary(FileWriter* w, char* path, size_t size) {
    char directory[MAX_PATH + 1] = "";
    Prefs_GetTempDir(MAX_PATH, 0, directory);
    char name[FILEWRITER_NAME];
    FileWriterDownloadName(name, WorkingUrl(w->request), w->type);
    if (!FileWriter_FreePath(path, size, directory, name)) return nullptr;
    FILE* f = FileWriter_CreateNew(path, true);
    if (f) Temp_Register(path);
    return f;
}

void SetRange(FileWriter* w) {
    if (w->content_length > 0) Progress_SetRange(w->window, 0, 100, w->content_length);
}

// Makes the opened file (null when it could not be made) the writer's own: false, reported
// and with nothing left on disk, when there is no file or no copy of its name.
bool Adopt(FileWriter* w, FILE* f, const char* path) {
    char* copy = f ? Str_Dup(path) : nullptr;
    if (!copy) {
        if (f) {
            fclose(f);
            DeleteFileA(path);
        }
        ReportUnableToSave(w->window, path);
        return false;
    }
    // A writer made for a local file already holds that file's path; the file itself is left
    // alone.
    Mem_Free(w->path);
    w->path = copy;
    w->file = f;
    w->owns_file = 1;
    return true;
}

// Frees memory only. An open file must be closed before this, since the writer holds the last
// pointer to it.
void Finish(FileWriter* w) {
    Mem_Free(w->source);
    Mem_Free(w->path);
    Mem_Free(w);
}

void Callback(FileWriter* w, int failed) {
    if (w->callback) w->callback(w->argument, WorkingUrl(w->request), failed);
}

// The last buffered bytes reach the disk in fclose, so a full disk may show only here. That is why
// FileWriter_Free closes first and tests write_error afterwards.
void CloseFile(FileWriter* w) {
    if (w->file && fclose(w->file) != 0) w->write_error = 1;
    w->file = nullptr;
}

void StartHelper(FileWriter* w) {
    char* command = FileWriter_HelperCommand(w->record->helper, w->path ? w->path : "");
    if (!command) {
        Err_Report(w->window, ERR_NO_MEMORY, nullptr, nullptr);
        return;
    }
    // WinExec returns a value above 31 on success and does not wait for the program to end. The
    // file therefore has to stay on disk after the writer is gone.
    if (WinExec(command, SW_SHOWNORMAL) < 32) {
        int message = strchr(command, '\\') ? IDS_LAUNCH_NOT_IN_DIRECTORY : IDS_LAUNCH_NOT_IN_PATH;
        char text[1400];
        Err_Format(text, sizeof text, App_LoadString(message), command, nullptr);
        Err_Report(w->window, ERR_TEXT, text, "");
    }
    Mem_Free(command);
}

// The end of a complete stream, also of one that got no data because the local file already holds
// it. Only a load without a write error enters the history. The helper starts if the record names
// one and either the view mode or the dialog asks for it.
void FileWriter_Free(Stream* s) {
    FileWriter* w = Self(s);
    CloseFile(w);
    if (w->write_error) {
        ReportUnableToSave(w->window, w->path);
        Callback(w, 1);
        // A path copied from save_to_name belongs to the local file the data came from, and
        // owns_file is then 0, so that file stays.
        if (w->owns_file && w->path) DeleteFileA(w->path);
    } else {
        GHist_AddVisit(WorkingUrl(w->request), nullptr, (uint32_t)time(nullptr));
        int mode = w->record ? w->record->view_mode : -1;
        bool helper = w->record && w->record->helper[0] && (mode == VIEW_HELPER || w->configured);
        if (helper)
            StartHelper(w);
        else if (mode != 2)
            Callback(w, 0);
    }
    Finish(w);
}

void FileWriter_Abort(Stream* s, int16_t) {
    FileWriter* w = Self(s);
    // Closed before the deletion, because Windows does not delete a file that the C library still
    // holds open. The result does not matter for a file that is about to go.
    if (w->file) fclose(w->file);
    w->file = nullptr;
    Callback(w, 1);
    if (w->owns_file && w->path) DeleteFileA(w->path);
    Finish(w);
}

// Returns 0 from the first write error on, so the sender learns of it even if a later write works.
// The gauge moves only when the total length is known.
int16_t Written(FileWriter* w, int32_t count) {
    w->written += count;
    if (w->content_length > 0) Progress_Update(w->window, w->written);
    return w->write_error ? 0 : 1;
}

int16_t FileWriter_PutBlock(Stream* s, const char* data, int32_t count) {
    FileWriter* w = Self(s);
    // Without a file the data is dropped and counts as accepted, unless an earlier write failed.
    if (!w->file || count <= 0) return w->write_error ? 0 : 1;
    // A block of 65536 bytes or more is not written at all and counts as a write error. The file
    // reader sends at most 4096 at a time.
    size_t n = count < WRITE_LIMIT ? fwrite(data, 1, (size_t)count, w->file) : 0;
    // A short write is a failure too: if 1000 of 4096 bytes fit on the disk, 1000 are counted and
    // the error is set.
    if (n < (size_t)count) w->write_error = 1;
    return Written(w, (int32_t)n);
}

int16_t FileWriter_PutCharacter(Stream* s, char c) {
    FileWriter* w = Self(s);
    if (!w->file) return w->write_error ? 0 : 1;
    if (fputc((unsigned char)c, w->file) == EOF) {
        w->write_error = 1;
        return Written(w, 0);
    }
    return Written(w, 1);
}

int16_t FileWriter_PutString(Stream* s, const char* text) {
    FileWriter* w = Self(s);
    if (!w->file || !text) return w->write_error ? 0 : 1;
    if (fputs(text, w->file) == EOF) {
        w->write_error = 1;
        return Written(w, 0);
    }
    return Written(w, (int32_t)strlen(text));
}

// Whether two paths name the same file.
bool SameFile(const char* a, const char* b) {
    char fa[MAX_PATH], fb[MAX_PATH];
    if (!a || !b || !GetFullPathNameA(a, MAX_PATH, fa, nullptr) ||
        !GetFullPathNameA(b, MAX_PATH, fb, nullptr))
        return false;
    return Str_CaseCmp(fa, fb) == 0;
}

// Opens the file of the user's answer: 1, or -1 (reported) when it cannot be made.
int OpenAnswer(FileWriter* w, SetupParams* p, const char* source) {
    char path[MAX_PATH + 16];
    FILE* f = nullptr;
    if (p->answer == 1) {
        Str_CopyN(path, p->path, sizeof path - 1);
        // The local file is still to be read: writing it would truncate it first.
        if (!SameFile(path, source)) f = fopen(path, "wb");
    } else {
        f = OpenTemporary(w, path, sizeof path);
        // Only the error message needs this path, as no file was made.
        if (!f) Str_CopyN(path, p->path, sizeof path - 1);
    }
    return Adopt(w, f, path) ? 1 : -1;
}

// Runs in two steps when the user must be asked: state 0 opens the dialog and blocks the thread,
// and SETUP_WAIT takes up the answer once it runs again. The SetupParams carry the question and
// the answer between them. Each end goes through the status lambda, whose value the loader reads
// afterwards, as FileProto_AfterSetup does.
int FileWriter_Setup(WindowContext* window, int32_t state, void** data) {
    SetupParams* p = static_cast<SetupParams*>(*data);
    FileWriter* w = Self(p->stream);
    Request* r = p->request;
    auto status = [&](int32_t value) {
        if (p->status) *p->status = value;
        return THREAD_DONE;
    };
    if (state == SETUP_WAIT) {
        const char* source = w->source ? w->source : r->save_to_name;
        switch (p->answer) {
            case 1:
                return status(OpenAnswer(w, p, source));
            case 2:
                // The user chose to cancel, so no failure message is wanted.
                r->flags |= REQ_NO_FAILURE_MESSAGE;
                return status(-1);
            case 3:
                // Looked up again because the dialog may have just configured the type, and a
                // writer from FileWriterNewAsk has no record until now.
                w->record = FileType_FindAtom(w->type);
                w->configured = 1;
                return status(OpenAnswer(w, p, source));
            default:
                return status(-1);
        }
    }
    if (state != 0) return status(-1);

    // The constructor has already opened the file, so there is nothing to ask.
    if (w->file) return status(1);
    if (r->save_to_name) {
        Mem_Free(w->source);
        // Kept as a copy because the request's own name may be cleared just below, while
        // OpenAnswer still needs it to protect the source from being overwritten.
        w->source = Str_Dup(r->save_to_name);
        // Data of this type goes on to the dialog even when a local file holds it.
        if (w->type == Atom_Get("application/octet-stream")) {
            Mem_Free(r->save_to_name);
            r->save_to_name = nullptr;
        } else if (!w->ask && w->record && w->record->view_mode != 3 && w->record->view_mode != 4) {
            // The local file serves as the result: the loader sends no data and frees the stream,
            // and FileWriter_Free then starts the helper or calls back.
            return status(0);
        }
    }
    char name[FILEWRITER_NAME];
    FileWriterDownloadName(name, WorkingUrl(r), w->type);
    Str_CopyN(p->path, name, sizeof p->path - 1);
    p->content_type = w->type;
    p->content_length = w->content_length;
    // Set beforehand, so a dialog that closes without an answer counts as a cancel.
    p->answer = 2;
    Thread* thread = Thread_Current();
    if (!Dlg_UnhandledFileType(window, p, thread)) {
        // Nothing will ever answer: the load ends as cancelled.
        r->flags |= REQ_NO_FAILURE_MESSAGE;
        return status(-1);
    }
    // The dialog was given this thread, so it must be open before the thread blocks; otherwise
    // nothing would wake it.
    Thread_Block(thread);
    return SETUP_WAIT;
}

// The members are matched by position, so their order must follow StreamClass. The first text is
// for loads of unknown length, the second for those with a known one.
const StreamClass kFileWriterClass = {
    "FileWriter",
    "Transferring file (unknown length?): %s",
    "Transferring file (%s): %s",
    FileWriter_Setup,
    FileWriter_Free,
    FileWriter_Abort,
    FileWriter_PutCharacter,
    FileWriter_PutString,
    FileWriter_PutBlock,
};

// The fields not set here, such as file, path and owns_file, rely on Mem_Alloc returning zeroed
// memory. An encoding that the request lacks is filled in from the type.
FileWriter* NewWriter(WindowContext* window, Request* request, Atom type) {
    if (!request) return nullptr;
    FileWriter* w = static_cast<FileWriter*>(Mem_Alloc(sizeof(FileWriter)));
    if (!w) return nullptr;
    if (!request->content_encoding) request->content_encoding = FileProto_EncodingOfType(type);
    w->base.isa = &kFileWriterClass;
    w->content_length = request->content_length;
    w->request = request;
    w->type = type;
    w->window = window;
    return w;
}

// With a local file the writer only notes its path and opens nothing; owns_file stays 0, so that
// file is not deleted. Otherwise a temporary file is opened at once, and the set-up then answers 1
// without a question.
Stream* FileWriterNewForHelper(WindowContext* window, Request* request, void*, Atom type, Atom,
                               Stream*) {
    FileWriter* w = NewWriter(window, request, type);
    if (!w) return nullptr;
    w->record = FileType_FindAtom(type);
    if (request->save_to_name) {
        w->path = Str_Dup(request->save_to_name);
        if (!w->path) {
            Finish(w);
            return nullptr;
        }
    } else {
        char path[MAX_PATH + 16] = "";
        FILE* f = OpenTemporary(w, path, sizeof path);
        if (!Adopt(w, f, path)) {
            Finish(w);
            return nullptr;
        }
    }
    SetRange(w);
    return &w->base;
}

// Leaves the file and the record empty, so the set-up step always goes to the dialog.
Stream* FileWriterNewAsk(WindowContext* window, Request* request, void*, Atom type, Atom, Stream*) {
    FileWriter* w = NewWriter(window, request, type);
    if (!w) return nullptr;
    w->ask = 1;
    SetRange(w);
    return &w->base;
}

// Without a local file the data goes to the request's download_target, and an existing file there
// is replaced. An empty target or a failed open is reported by Adopt and gives null; the callback
// is not called in that case.
Stream* FileWriterNewWithCallback(WindowContext* window, Request* request, void* argument,
                                  Atom type, FileWriterCallback callback) {
    FileWriter* w = NewWriter(window, request, type);
    if (!w) return nullptr;
    w->record = FileType_FindAtom(type);
    w->callback = callback;
    w->argument = argument;
    if (!request->save_to_name) {
        const char* target = request->download_target ? request->download_target : "";
        FILE* f = *target ? fopen(target, "wb") : nullptr;
        if (!Adopt(w, f, target)) {
            Finish(w);
            return nullptr;
        }
    }
    SetRange(w);
    return &w->base;
}

}  // namespace

// Puts the path in place of the first three "%s"; a fourth is copied as it stands, because the
// buffer has room for three. Other percent signs are copied too, since this is no format string.
// With "view %s" and "c:\my docs\a.txt" the path gets quotes for its space: 7 + 3 * (16 + 2) + 1 =
// 62 bytes are reserved. The quotes are left out if the helper text has its own. The caller frees
// the result.
char* FileWriter_HelperCommand(const char* helper, const char* path) {
    if (!helper) helper = "";
    if (!path) path = "";
    bool quote = strchr(path, ' ') && !strstr(helper, "\"%s\"");
    size_t pathLength = strlen(path) + (quote ? 2 : 0);
    char* out = static_cast<char*>(Mem_AllocRaw((uint32_t)(strlen(helper) + 3 * pathLength + 1)));
    if (!out) return nullptr;
    char* o = out;
    int used = 0;
    for (const char* p = helper; *p; ++p) {
        if (p[0] == '%' && p[1] == 's' && used < 3) {
            ++used;
            ++p;
            if (quote) *o++ = '"';
            memcpy(o, path, strlen(path));
            o += strlen(path);
            if (quote) *o++ = '"';
        } else {
            *o++ = *p;
        }
    }
    *o = 0;
    return out;
}

// Refuses rather than repairs, unlike KeepSafe. "con.txt" fails because its part before the first
// dot is a device name, ".txt" because that part is empty, and "a..b" because of the two dots.
bool FileWriter_IsSafeName(const char* name) {
    if (!name || !*name) return false;
    for (const char* p = name; *p; ++p)
        if ((unsigned char)*p <= ' ' || strchr("\\/:\"*?<>|%", *p)) return false;
    char base[FILEWRITER_NAME];
    Str_CopyN(base, name,
              (int32_t)strcspn(name, ".") < FILEWRITER_NAME - 1 ? (int32_t)strcspn(name, ".")
                                                                : FILEWRITER_NAME - 1);
    return base[0] && !IsDeviceName(base) && !strstr(name, "..");
}

// CREATE_NEW fails if the file exists, so nothing is ever overwritten. Ownership moves from the
// handle to the descriptor and then to the FILE, and each failure closes just the current owner.
// It also deletes the empty file that was made.
FILE* FileWriter_CreateNew(const char* path, bool binary) {
    HANDLE h =
        CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), binary ? _O_BINARY : _O_TEXT);
    if (fd < 0) {
        CloseHandle(h);
        DeleteFileA(path);
        return nullptr;
    }
    FILE* f = _fdopen(fd, binary ? "wb" : "w");
    if (!f) {
        _close(fd);
        DeleteFileA(path);
    }
    return f;
}

// Tries the given name first, then made-up names with the same extension: if "report.pdf" is
// taken, something like "kvt7.pdf" comes next. The directory must end in a backslash, as none is
// added. After 10000 attempts it gives up.
bool FileWriter_FreePath(char* out, size_t size, const char* directory, const char* name) {
    if (!FileWriter_IsSafeName(name)) return false;
    const char* dot = strrchr(name, '.');
    for (int attempt = 0; attempt < 10000; ++attempt) {
        if (attempt == 0)
            snprintf(out, size, "%s%s", directory, name);
        else
            snprintf(out, size, "%skvt%ld%s", directory, (long)s_nameCounter++, dot ? dot : "");
        // snprintf cuts a long path to size - 1 characters, so a full buffer is taken as cut and
        // refused.
        if (strlen(out) + 1 >= size) return false;
        // Only "file not found" proves the name free. Other errors, such as a missing directory or
        // denied access, do not count as free.
        if (GetFileAttributesA(out) == INVALID_FILE_ATTRIBUTES &&
            GetLastError() == ERROR_FILE_NOT_FOUND)
            return true;
    }
    return false;
}

// ---- The table ----

// Until the writer registers, no such stream is made, so such a load ends without a document.
SERVICE_PLAIN_DEFAULTS(FileWriterServices, FILEWRITER_SERVICES)

SERVICE_DEFINE_TABLE(FileWriterServices, FILEWRITER_SERVICES, FileWriter_SetServices)

void FileWriter_Register() {
    // Built once, on the first call, and static, so the table stays valid after this function
    // returns.
    static const FileWriterServices services = [] {
        FileWriterServices s = {};
        s.FileWriter_NewForHelper = FileWriterNewForHelper;
        s.FileWriter_NewAsk = FileWriterNewAsk;
        s.FileWriter_NewWithCallback = FileWriterNewWithCallback;
        s.FileWriter_DownloadName = FileWriterDownloadName;
        return s;
    }();
    FileWriter_SetServices(&services);
}

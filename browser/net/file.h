// The "file" protocol: local files read into the stream stack, 4096 bytes a step, and the
// content types, encodings and suffixes that the file-type table gives for names.
#pragma once
#include <cstdint>
#include <cstdio>

#include "browser/net/protocols.h"
#include "browser/resource.h"

struct Request;
struct Stream;
struct WindowContext;
typedef uint32_t Atom;

// The data block of a running file load (also of the disk cache's loads).
struct FileReadState {
    Request* request;
    int32_t* status;
    FILE* file;          // open in binary mode, null when closed
    Stream* stream;      // head of the chain, null once finished
    int32_t bytes_read;  // for the progress gauge
};

enum { FILE_MODE_FILE = 0, FILE_MODE_CACHE = 1 };
enum { FILE_BLOCK = 4096 };
// Load results of this protocol beyond the common ones.
enum { LOAD_FILE_NO_URL = -12 };

// States of FileProto_Load.
enum { FILE_STATE_AFTER_SETUP = 2, FILE_STATE_READ = 3 };

int FileProto_Open(WindowContext* window, void** data, int mode);
int FileProto_Resolve(WindowContext* window, FileReadState* state, const char* url, char** path);
// A new text with the local path of a "file:" URL, or null when the URL names another host.
char* FileProto_LocalPath(const char* url);
int FileProto_ToFtp(WindowContext* window, FileReadState* state, const char* url);
int FileProto_Read(WindowContext* window, FileReadState* state);
int FileProto_AfterSetup(WindowContext* window, FileReadState* state);
int FileProto_Abort(WindowContext* window, FileReadState* state);

// The content type of a path's suffix; *encoding gets the type's encoding (0 when none) and
// *extra 0. Either out may be null.
Atom FileProto_TypeFromSuffix(const char* path, Atom* encoding, Atom* extra);
// The encoding of a registered type, or "binary" for a type the table does not know.
Atom FileProto_EncodingOfType(Atom type);
// The type's preferred suffix without its dot (valid until the next call), or null.
const char* FileProto_PreferredSuffix(Atom type);

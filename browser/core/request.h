// Requests: what a load fetches, how its result is wanted, and the protocols that serve it.
#pragma once
#include <cstdint>

struct ByteBuffer;
struct Destination;
struct List;
struct Stream;
struct WindowContext;
typedef uint32_t Atom;

enum RequestMethod : int16_t { METHOD_NONE = 0, METHOD_GET = 1, METHOD_POST = 2, METHOD_HEAD = 3 };

enum RequestFlag : uint32_t {
    REQ_HISTORY = 0x1,
    REQ_RELOAD = 0x2,
    REQ_BINARY = 0x4,
    REQ_NO_FAILURE_MESSAGE = 0x8,
    REQ_FROM_CACHE = 0x20,
    REQ_SOURCE = 0x40,
};

// Load results written into a caller's status word.
enum LoadStatus : int32_t {
    LOAD_DONE = 29999,
    LOAD_MOVED = 29998,
    LOAD_NOTHING = 0,
    LOAD_FOLLOWED = 1,
    LOAD_FAILED = -1,
    LOAD_NOT_MADE = -2,
    LOAD_TELNET_STREAM = -10,
    LOAD_AUTH_REQUIRED = -401,
    LOAD_PAYMENT_REQUIRED = -402,
    LOAD_NOT_FOUND = -403,
    LOAD_NO_CONVERSION = -501,
};

struct Request {
    int16_t method;
    List* conversions;
    Stream* sink;
    Atom output_format;
    Destination* dest;
    const char* referrer;
    uint32_t flags;
    int32_t content_length;
    int32_t last_modified, expires;
    Atom content_type;
    Atom content_encoding;
    Atom charset, boundary;
    const char* post_data;
    int16_t keep_alive;
    const char* download_target;
    char* save_to_name;
    char* head_response;
    ByteBuffer* source;
};

struct LoadParams {
    Request* request;
    int32_t* status;
    Request* caller_request;
};

struct Protocol {
    const char* name;
    int16_t (*load)(Request* request, WindowContext* window);
    int (*task)(WindowContext* window, int32_t state, void** data);
};

// A zero-filled Request with an empty conversion list and output format "www/present".
Request* Request_New();
// Request_New with the default conversions and the given output format.
Request* Request_NewForFormat(Atom format);
// Frees the save-to name, the conversion list and the record (not the Destination, referrer or
// post data, which belong to whoever set them). Null is ignored.
void Request_Free(Request* request);
// "GET" 1, "POST" 2, "HEAD" 3 (exact); anything else 0.
int16_t Request_MethodCode(const char* name);
// The method's name; "INVALID-METHOD" for a code outside 1 to 3.
const char* Request_MethodName(int16_t code);

// Reading one of the browser's own pages (global history, hotlist) at start-up: a normal load of
// its "file:///" URL into a reader, in a thread without a window.
#pragma once
#include <cstdint>

struct Request;
struct Thread;
struct WindowContext;
typedef uint32_t Atom;

// The data block of the load tasks.
struct StoreLoadBlock {
    Request* request;
    int32_t status;
};

// Starts a thread running `task` that loads the file at `path` for `format`; null, and nothing
// started, when the Destination, the Request or the block cannot be made.
Thread* StoreLoad_Start(const char* path, Atom format,
                        int (*task)(WindowContext*, int32_t, void**));
// The body of a load task: state 0 sets the loading flag and pushes the load; state 1 or the
// abort call clears it and frees the Request and its Destination.
int StoreLoad_Step(int32_t state, void** data, void (*set_loading)(int));

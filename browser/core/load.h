// The load driver: state functions that carry a Request through its protocol into its streams.
// Their data block is a LoadParams; the result goes into the status word it names.
#pragma once

#include <cstdint>
#include "browser/core/thread.h"

struct Request;
struct WindowContext;

// Redirections that Load_Follow takes before it gives the load up.
enum { LOAD_MAX_MOVES = 20 };
// The report of a chain of moves cut after LOAD_MAX_MOVES (loads and page loads alike).
void Load_ReportTooManyMoves(WindowContext* window, const char* url);

// The synchronous load of the view-source protocol: the Request's source as "text/plain".
int16_t Load_ViewSource(Request* request, WindowContext* window);
// Runs one Request through the protocol that Proto_Select picks.
int Load_Dispatch(WindowContext* window, int32_t state, void** data);
// Entry of a page load: a Request without URL ends with status 0.
int Load_Begin(WindowContext* window, int32_t state, void** data);
// Runs a Request to its end, following redirections with new GET Requests; the status word
// ends as 1 (loaded) or 0.
int Load_Follow(WindowContext* window, int32_t state, void** data);

// Pushes `task` (Load_Begin or Load_Follow) for the Request on the running thread, with a new
// LoadParams whose status pointer is `status`. 1 when pushed; 0 when memory ran out (reported).
int Load_PushTask(ThreadProc task, Request* request, int32_t* status);

// The HTTP/1.0 client: one load over a new or kept-alive connection, directly or through a
// proxy, from the request on the wire to the response's body in the stream chain.
#pragma once
#include <cstdint>

#include "browser/core/host.h"
#include "browser/net/protocols.h"
#include "browser/net/spm.h"
#include "browser/resource.h"

struct CachedConnection;
struct HttpHeader;
struct HttpMessage;
struct NetBuffer;
struct Request;
struct Stream;
struct WindowContext;
typedef uint32_t Atom;

// The frame's data block of one HTTP load.
struct HttpState {
    Request* request;
    int32_t* status;           // the caller's load status word
    int16_t progress_entries;  // progress-stack entries pushed and not popped (0 or 1)
    NetBuffer* buffer;         // the connection's current block, null when none
    const char* url;           // the Destination's working URL (borrowed)
    int32_t socket;            // 0 when none; 32-bit, as Win32 sockets are handles
    int32_t task_result;       // status word of the running child task
    int32_t received;          // body bytes passed on so far
    char* status_line;
    Stream* head;                  // first stream of the response's chain
    int16_t redirect;              // 1 when the status was 3xx
    char* request_text;            // the formatted request while it is being sent
    CachedConnection* connection;  // the window's kept connection, once connecting starts
    uint32_t connected_address;
    HostEntry host;
    uint16_t port;    // network order
    char* host_text;  // what is looked up; freed once the lookup ended
    HttpMessage* request_message;
    HttpMessage* response_message;
    HttpHeader* module_header;  // the response header that matched a security module
    SecurityModuleInterface* module;
    int16_t status_result;
    int16_t tries;             // authentication rounds of this load
    HttpMessage* replacement;  // a request message that a module handed back
    int16_t module_answer;
    int32_t step_result;  // status word of the modal step
    SecurityContext context;
    void* modal_call;  // the modal step's block, which stays this load's to free
};

// The request target block of host service 4108.
struct HttpRequestTarget {
    const char* url;
    HttpMessage* message;
};

// States of HTTP_Load beyond the client's own (0 to 3 and -1).
enum {
    HTTP_STATE_READ_STATUS = 4,
    HTTP_STATE_BODY = 6,
    HTTP_STATE_AFTER_SETUP = 7,
    HTTP_STATE_AFTER_MODULE = 8,
};

// The request message for the Request's Destination; null on failure.
HttpMessage* HTTP_NewRequestMessage(Request* request);
// Points the Request's Destination at the block's URL and gives the block's message the request
// line and host for it, keeping the message's method.
void HTTP_BuildRequestMessage(WindowContext* window, Request* request, HttpRequestTarget* block);
// Ends the load's hold on its connection: kept for the next load when the response allows it
// and the body was read to its end, else closed. Frees the status line and both messages.
int HTTP_ReleaseConnection(HttpState* state);
// Closes a kept-alive HTTP connection (kind 4).
void HTTP_CloseConnection(CachedConnection* kept);

// Client steps shared with the response side.
int HTTP_LookupHost(WindowContext* window, HttpState* state);

// Response side.
int HTTP_ReadStatus(WindowContext* window, HttpState* state);
// 0 (go on with the body), 29999, 29998, -401 or -402; reports the server errors.
int HTTP_StatusToResult(WindowContext* window, int16_t code, HttpState* state);
Atom HTTP_GuessTypeNoStatus(const char* url, Request* request, NetBuffer* buffer);
// Reads the response headers into the Request: the content type (0 when none can be found).
Atom HTTP_ProcessHeaders(HttpState* state);
// 1 when a redirection to the URL may be followed: a relative URL, or one of the schemes http,
// ftp, gopher and news.
int HTTP_RedirectAllowed(const char* url);
int HTTP_SetupStream(WindowContext* window, HttpState* state, Atom type, Atom encoding);
int HTTP_ReceiveBody(WindowContext* window, HttpState* state);
int HTTP_EndBody(HttpState* state);
int HTTP_AuthRetry(WindowContext* window, HttpState* state);
int HTTP_ModuleAnswer(WindowContext* window, HttpState* state);
int HTTP_ResponseModuleStep(WindowContext* window, HttpState* state);
int HTTP_AfterResponseModule(WindowContext* window, HttpState* state);

// The work of the modal step: arguments laid out behind the modal-call block.
struct HttpModuleWork {
    int16_t* answer;
    SecurityContext* context;
    WindowContext* window;
    Request* request;
    SecurityModuleInterface* module;
    HttpHeader* module_header;
    HttpMessage* request_message;
    HttpMessage* response_message;
    HttpMessage** replacement;
};
int16_t HTTP_ResponseModuleWork(HttpModuleWork* work);

// Receiving: one socket read into a NetBuffer, an HTTP response's header block, the status line,
// the data pump that feeds a stream chain, the line-end filter and the progress text.
#pragma once
#include <cstdint>

#include "browser/core/stream.h"
#include "browser/core/thread.h"

struct NetBuffer;
struct Request;
struct WindowContext;
typedef uint32_t Atom;

// Data block of NetBuf_RecvTask.
struct ReceiveParams {
    NetBuffer* buffer;
    int32_t* status;  // byte count, 0 when the peer closed, negative on error
    int32_t timeout;  // milliseconds to wait for data, 0 for ever
};

// Data block of NetBuf_RecvHeaderTask.
struct HeaderState {
    NetBuffer* first;    // the caller's; the response starts here
    NetBuffer* current;  // the block being filled, the last of the chain
    int32_t* status;
    int32_t crlf_match;  // bytes of "\r\n\r\n" matched so far
    int32_t lflf_match;  // bytes of "\n\n" matched so far
};

// A header block may hold at most this many blocks of bytes; a peer that sends more fails the
// load.
enum { NETBUF_HEADER_BLOCKS = 16 };

// Data block of Stream_PumpTask; the caller fills the first four fields.
struct PumpParams {
    Atom content_type;
    int32_t socket;  // 32-bit: a Win32 socket handle
    Request* request;
    int32_t* status;
    Stream* stream;  // the head of the chain, made by the pump
    int32_t unused;
    NetBuffer* buffer;  // made by the pump
    int32_t received;
};

// Data block of a stream class's set-up task. Whoever pushes the task fills the first three
// fields; the task and its dialog use the rest.
struct SetupParams {
    Stream* stream;
    Request* request;
    int32_t* status;  // positive: go on; 0: end without data; negative: give up
    Atom content_type;
    int32_t content_length;
    int32_t answer;  // the save-to-disk question: 1 save, 2 cancel, 3 use the helper
    char path[269];
};

// The line-end filter: CR, LF and CR LF each become one CR.
struct NetToText {
    Stream stream;  // its isa is the filter's own copy of the class record
    int16_t last_was_cr;
    Stream* next;
};

int NetBuf_RecvTask(WindowContext* window, int32_t state, void** data);
int NetBuf_RecvHeaderTask(WindowContext* window, int32_t state, void** data);
// 1 when the bytes from the current block's read to its end complete a blank line; the match
// counts carry over, so an end split between blocks is found.
int NetBuf_FindHeaderEnd(HeaderState* state);
// 1 when one of the first 20 received bytes has its high bit set.
int NetBuf_LooksBinary(const NetBuffer* buffer);
// The status line, consumed, when the response starts with one ("HTTP/" and a number); else
// null, with nothing consumed.
char* NetBuf_ReadStatusLine(NetBuffer* buffer);

int Stream_PumpTask(WindowContext* window, int32_t state, void** data);
// Shows the stream class's status text (with the size when the length is known) as the text of
// the window's top progress entry, and sets the gauge's range.
void Stream_ShowProgress(WindowContext* window, Stream* stream, Request* request);
// Pushes the stream class's set-up task with a fresh block for the stream, its Request and the
// status word: 1, or 0 (reported) when memory runs out.
int Stream_PushSetup(WindowContext* window, Stream* stream, Request* request, int32_t* status);

// Null when memory runs out; `next` then stays the caller's.
Stream* NetToText_New(Stream* next);
// Whether text sent to this stream wants its line ends turned: a stream that writes a file
// takes the bytes as the server sent them.
int NetToText_Wanted(const Stream* next);
// Rewrites a block in place and returns its new length.
int16_t NetToText_Convert(char* bytes, int16_t length, int16_t* last_was_cr);

// Fills the emptied block with what its socket has ready now, without a receive task: the
// count (0: the peer closed), or SOCK_NOT_READY when a receive task must wait for more.
int32_t NetBuf_ReceiveReady(NetBuffer* buffer);
// Test seam: the socket receive task that NetBuf_RecvTask pushes (null restores Sock_RecvTask).
void NetBuf_SetRecvTask(ThreadProc task);

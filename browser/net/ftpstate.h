// The FTP client's data blocks.
#pragma once
#include <winsock.h>

#include <cstdint>

#include "browser/core/host.h"
#include "browser/net/netclient.h"

struct CachedConnection;
struct NetBuffer;
struct Request;
struct StructuredStream;
typedef uint32_t Atom;

struct FtpState {
    Request* request;  // with status, the NetLoadHead
    int32_t* status;
    int16_t progress_pushed;
    const char* url;  // borrowed from the Request
    char* host;       // with its port; freed once looked up
    char* user;
    char* password;
    CachedConnection* cached;  // the window's, or null for a load without a window
    HostEntry host_entry;
    uint16_t port;  // network order
    sockaddr_in data_address;
    uint32_t server_address;  // of the control connection
    int32_t control_socket;
    int32_t data_socket;  // 0 while there is none
    int32_t reply;        // reply code / 100, or -1
    char* reply_text;     // last line of the PASV, RETR, CWD or NLST reply
    char* refusal;        // the refused RETR's reply, shown if the path is no directory either
    NetBuffer* input;     // on the control socket
    char* path;           // decoded; "/" when the URL has none
    Atom content_type;
    int32_t child_status;
    int16_t kept;  // the control connection is stored in the window's slot
};

struct FtpCommand {
    NetCommandHead head;  // its text: the last line, for PASV and RETR
    int16_t continuation;
    char line[257];
    int16_t line_length;
};

struct WindowContext;
// Pushes the directory page's task on the data socket; false (reported) when memory runs out.
bool FTP_PushListing(WindowContext* window, Request* request, int32_t* status, int32_t socket);

// FTP replies: one command sent and its complete (possibly multi-line) reply read.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/net/ftp.h"
#include "browser/net/ftpstate.h"
#include "browser/net/wsock.h"

// Sends one FTP command and gathers its reply over as many receives as that takes. FTP_CommandTask
// resets the line state and leaves the steps to NetClient_CommandStep, handing it Ftp_ReadReply
// for the received bytes. The partial line and the code of an open multi-line reply stay in the
// FtpCommand between calls, and Ftp_ReplyDone turns the final code into the result. Two helpers
// read a PASV address and check text meant for a command line.
enum { FTP_LINE_MAX = 256 };

// The reply is complete (or has failed): the result, and the last line when it is wanted.
static int Ftp_ReplyDone(FtpCommand* c, int code) {
    if (c->head.text) {
        Mem_Free(*c->head.text);
        *c->head.text = Str_Dup(c->line);
    }
    *c->head.result = code == 421 ? -1 : code / 100;
    return THREAD_DONE;
}

// Consumes buffered bytes line by line: THREAD_DONE at the reply's end, else the receive.
static int Ftp_ReadReply(WindowContext* window, NetCommandHead* head) {
    // The cast holds only while head is the first member of FtpCommand.
    FtpCommand* c = reinterpret_cast<FtpCommand*>(head);
    NetBuffer* in = head->input;
    while (in->read < in->end) {
        char b = *in->read++;
        if (b == '\r') continue;
        if (b != '\n') {
            // Characters past 256 are dropped, which leaves the last of the 257 bytes for the
            // terminator.
            if (c->line_length < FTP_LINE_MAX) c->line[c->line_length++] = b;
            continue;
        }
        c->line[c->line_length] = 0;
        int code = 0;
        for (int i = 0; i < c->line_length && i < 5 && c->line[i] >= '0' && c->line[i] <= '9'; ++i)
            code = code * 10 + (c->line[i] - '0');
        char c4 = c->line_length > 3 ? c->line[3] : 0;
        // "230-Hello" opens a multi-line reply with 230; lines are then passed over, whatever
        // number they start with, until one begins "230 ".
        if (c->continuation == -1) {
            if (c4 == '-') c->continuation = (int16_t)code;
        } else if (code == c->continuation && c4 == ' ') {
            c->continuation = -1;
        }
        c->line_length = 0;
        if (c->continuation == -1) return Ftp_ReplyDone(c, code);
    }
    return NetClient_ReceiveMore(window, head);
}

int FTP_CommandTask(WindowContext* window, int32_t state, void** data) {
    FtpCommand* c = static_cast<FtpCommand*>(*data);
    if (!c) return THREAD_DONE;
    if (state == 0) {
        c->line_length = 0;
        c->continuation = -1;
    }
    return NetClient_CommandStep(window, state, &c->head, Ftp_ReadReply);
}

int FTP_ParsePassive(const char* reply, uint32_t* address, uint16_t* port) {
    if (!reply) return 0;
    char* copy = Str_Dup(reply);
    if (!copy) return 0;
    for (char* p = copy; *p; ++p)
        if (*p < '0' || *p > '9') *p = ' ';
    long v[7];
    int n = sscanf(copy, "%ld %ld %ld %ld %ld %ld %ld", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                   &v[6]);
    Mem_Free(copy);
    if (n < 7) return 0;
    *address = WSock_Htonl(((uint32_t)(v[1] & 255) << 24) | ((uint32_t)(v[2] & 255) << 16) |
                           ((uint32_t)(v[3] & 255) << 8) | (uint32_t)(v[4] & 255));
    *port = WSock_Htons((uint16_t)(v[5] * 256 + v[6]));
    return 1;
}

// The length must be that of the decoded bytes; one taken with strlen would stop before a zero
// byte and hide it.
bool FTP_SafeForCommand(const char* text, uint32_t length) {
    if (!text) return true;
    for (uint32_t i = 0; i < length; ++i)
        if (text[i] == '\r' || text[i] == '\n' || text[i] == 0) return false;
    return true;
}

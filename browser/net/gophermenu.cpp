// The gopher menu page and the CSO results page, written as the server's lines arrive.
#include <cstring>
#include <string>

#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/receive.h"
#include "browser/core/thread.h"
#include "browser/html/dtd.h"
#include "browser/net/gopher.h"
#include "browser/net/netclient.h"
#include "browser/net/netpage.h"

// The characters that a selector keeps in a link; every other byte is escaped.
static bool Gopher_Kept(unsigned char c) {
    static const char kept[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789./-_$";
    // strchr also finds the string's own terminator, so without the first test a zero byte would
    // count as kept.
    return c && strchr(kept, c) != nullptr;
}

std::string Gopher_MenuLink(char type, const std::string& selector, const std::string& host) {
    if (type == '8' || type == 'T') {
        std::string scheme = type == '8' ? "telnet://" : "tn3270://";
        return scheme + (selector.empty() ? "" : selector + "@") + host + "/";
    }
    static const char digits[] = "0123456789abcdef";
    std::string link = "//" + host + "/" + type;
    // Unsigned, so a byte such as 0xE9 gives the digit indexes 14 and 9; as a negative char it
    // would index outside the table. '%' and '?' are escaped too, so Gopher_Decode restores the
    // selector and Gopher_Analyse does not take a '?' in it for the start of a query.
    for (unsigned char c : selector) {
        if (Gopher_Kept(c)) {
            link += (char)c;
        } else {
            link += '%';
            link += digits[c >> 4];
            link += digits[c & 15];
        }
    }
    return link;
}

static void Gopher_MenuLine(GopherMenu* m) {
    const char* line = m->line;
    char type = line[0];
    // An empty line, or a type with nothing behind it, adds no list item.
    if (!type || !line[1]) return;
    NetPage_Start(m->page, HTML_LI);
    std::string fields[4];
    int count = 0;
    const char* p = line + 1;
    // Fields are display text, selector, host and port. The fourth ends at its own tab if it has
    // one, so anything a server adds behind the port is ignored.
    while (count < 4) {
        const char* tab = strchr(p, '\t');
        fields[count++] = tab ? std::string(p, (size_t)(tab - p)) : std::string(p);
        if (!tab) break;
        p = tab + 1;
    }
    const std::string& display = fields[0];
    // A 'w' item has a finished link in its second field and needs no host or port.
    if (type == 'w' && count >= 2) {
        NetPage_Link(m->page, fields[1].c_str(), display.c_str(), display.c_str());
    } else if (count == 4) {
        // Port "0" is left out of the link; "70" on host "h" gives "h:70".
        std::string host = fields[2] + (fields[3] == "0" ? "" : ":" + fields[3]);
        std::string link = Gopher_MenuLink(type, fields[1], host);
        NetPage_Text(m->page, "        ");
        NetPage_Link(m->page, link.c_str(), display.c_str(), display.c_str());
        NetPage_Text(m->page, "\n");
    } else {
        // A line with too few fields is shown as plain text, with the type character put back
        // because it was probably part of the text.
        NetPage_Text(m->page, (std::string(1, type) + display).c_str());
    }
}

static void Gopher_Heading(StructuredStream* page, int element, const char* text) {
    NetPage_Start(page, element);
    NetPage_Text(page, text);
    NetPage_End(page, element);
}

// A CSO line: 1 when the answer is complete.
static int CSO_Line(GopherMenu* m) {
    const char* line = m->line;
    switch (line[0]) {
        case '2':
            return 1;
        case '5':
            // The text starts behind a three-digit code and its separator; a line with nothing
            // there gives an empty heading.
            Gopher_Heading(m->page, HTML_H2, strlen(line) > 4 ? line + 4 : "");
            return 1;
        case '-': {
            const char* first = strchr(line, ':');
            const char* second = first ? strchr(first + 1, ':') : nullptr;
            if (!second) return 0;
            // In "-200:1: name: Fred" the character before the second colon is '1', the end of the
            // record number. Neighbouring records differ in that digit even from 9 to 10, so a
            // change marks a new person.
            char mark = second[-1];
            if (mark != m->record_mark) {
                // The heading must stand outside the preformatted block, so the open one is closed
                // and a new one started for the record's other lines. The reader opens the first
                // before any line arrives.
                NetPage_End(m->page, HTML_PRE);
                NetPage_Start(m->page, HTML_H2);
                NetPage_Text(m->page, second + 1);
                NetPage_Text(m->page, "\n");
                NetPage_End(m->page, HTML_H2);
                NetPage_Start(m->page, HTML_PRE);
            } else {
                NetPage_Text(m->page, second + 1);
                NetPage_Text(m->page, "\n");
            }
            m->record_mark = mark;
            return 0;
        }
        default:
            return 0;
    }
}

// Closes the element that Gopher_Reader opened in state 0, so the flag must be the same in both.
// The status word is left alone, which lets a receive error still reach the load.
static void Gopher_Finish(GopherMenu* m, bool cso) {
    if (cso) {
        NetPage_Text(m->page, "\n");
        NetPage_End(m->page, HTML_PRE);
        NetPage_Text(m->page, "\n");
    } else {
        NetPage_End(m->page, HTML_MENU);
    }
    NetPage_Free(m->page);
    m->page = nullptr;
    NetBuf_Free(m->input);
    m->input = nullptr;
}

static int Gopher_Receive(WindowContext* window, GopherMenu* m) {
    if (NetClient_PushReceive(window, m->input, m->status)) return 1;
    *m->status = -1;
    return THREAD_ABORT;
}

// Both writers: gather lines (CR skipped, LF ends, at most 1023 characters kept; 0xFF ends the
// answer) and hand each to the page.
static int Gopher_Reader(WindowContext* window, int32_t state, GopherMenu* m, bool cso) {
    if (state == THREAD_ABORT) {
        NetPage_Abort(m->page);
        m->page = nullptr;
        NetBuf_Free(m->input);
        m->input = nullptr;
        return THREAD_DONE;
    }
    if (state == 0) {
        // The page was handed over with the task, so it has to be given up here when there is no
        // buffer to read into.
        if (!(m->input = NetBuf_New(m->socket))) {
            *m->status = -1;
            NetPage_Abort(m->page);
            m->page = nullptr;
            return THREAD_DONE;
        }
        m->write = m->line;
        if (cso) {
            Gopher_Heading(m->page, HTML_H1, "CSO Search Results");
            NetPage_Start(m->page, HTML_PRE);
        } else {
            NetPage_Text(m->page, "Select one of:\n\n");
            NetPage_Start(m->page, HTML_MENU);
        }
        return Gopher_Receive(window, m);
    }
    if (state != 1) return THREAD_DONE;
    // A closed connection and a receive error both finish the page, so the lines already shown
    // remain; Gopher_Done tells the two apart by the sign.
    if (*m->status <= 0) {
        Gopher_Finish(m, cso);
        return THREAD_DONE;
    }
    NetBuffer* in = m->input;
    // A line may be split between two receives: line and write live in the block, so gathering
    // goes on where the last buffer stopped.
    while (in->read < in->end) {
        unsigned char b = (unsigned char)*in->read++;
        if (b == 0xFF) {
            Gopher_Finish(m, cso);
            return THREAD_DONE;
        }
        if (b == '\r') continue;
        if (b != '\n') {
            *m->write = (char)b;
            // At the last slot the pointer stays put, so further characters overwrite each other
            // there and the terminator finally replaces them.
            if (m->write < m->line + sizeof m->line - 1) ++m->write;
            continue;
        }
        *m->write = 0;
        m->write = m->line;
        bool end;
        if (cso) {
            end = CSO_Line(m) != 0;
        } else {
            // Only a lone '.' ends a menu; a longer line that starts with one is treated as an
            // item.
            end = m->line[0] == '.' && (m->line[1] == 0 || m->line[1] == '\r');
            if (!end) Gopher_MenuLine(m);
        }
        if (end) {
            Gopher_Finish(m, cso);
            return THREAD_DONE;
        }
    }
    // The buffer is used up without an end mark, so the page is told that a block is complete
    // before the next receive is started.
    NetPage_BlockDone(m->page);
    return Gopher_Receive(window, m);
}

int Gopher_MenuTask(WindowContext* window, int32_t state, void** data) {
    GopherMenu* m = static_cast<GopherMenu*>(*data);
    return m ? Gopher_Reader(window, state, m, false) : THREAD_DONE;
}

// Differs from the menu task only in the flag, which selects the line parser and the elements
// around it.
int CSO_ResultsTask(WindowContext* window, int32_t state, void** data) {
    GopherMenu* m = static_cast<GopherMenu*>(*data);
    return m ? Gopher_Reader(window, state, m, true) : THREAD_DONE;
}

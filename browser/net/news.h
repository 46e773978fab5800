// The news client: NNTP to [Services] NNTP_Server for articles, the group list and group
// indexes, each built as a page; the connection stays in the window for its next news load.
#pragma once
#include <cstdint>

#include "browser/net/netclient.h"

struct CachedConnection;
struct NetBuffer;
struct StructuredStream;
struct WindowContext;

int News_Load(WindowContext* window, int32_t state, void** data);
int News_ResponseTask(WindowContext* window, int32_t state, void** data);
int News_GroupListTask(WindowContext* window, int32_t state, void** data);
int News_GroupIndexTask(WindowContext* window, int32_t state, void** data);
int News_ArticleTask(WindowContext* window, int32_t state, void** data);
void News_CloseConnection(CachedConnection* kept);
void News_Register();

enum { NEWS_LINE_MAX = 511 };

// Data block of News_ResponseTask.
struct NewsCommand {
    NetCommandHead head;  // no command: the greeting is read
    char line[513];
    int16_t line_length;
};

// Data block of the three page writers (the index's fields are its own).
struct NewsPage {
    NetBuffer* input;
    int32_t* status;
    StructuredStream* page;
    int32_t first, last, server_first, server_last, count;
    char group[256];
    char line[513];
    int16_t line_length;
    // The writers' own.
    int16_t in_headers;
    void* extra;         // the index table, or the article's headers
    int32_t lines_read;  // of the reply being read
};

// One line of a multi-line NNTP reply from the buffer: 1 with the line (dot-stuffing removed),
// 2 at the reply's end ('.' alone or a byte 0xFF), 0 when more data must come first.
int News_TakeLine(NetBuffer* input, char* line, int16_t* length);
// The author's name in a From value: the text in parentheses, else the value without its
// <address>; trimmed.
char* News_AuthorName(const char* from);

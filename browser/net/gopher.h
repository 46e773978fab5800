// The gopher client: one request line per load, the answer read until the server closes; menus
// and CSO answers become pages, every other item type is pumped as a document.
#pragma once
#include <cstdint>
#include <string>

struct NetBuffer;
struct Request;
struct StructuredStream;
struct WindowContext;

int Gopher_Load(WindowContext* window, int32_t state, void** data);
int Gopher_MenuTask(WindowContext* window, int32_t state, void** data);
int CSO_ResultsTask(WindowContext* window, int32_t state, void** data);
void Gopher_Register();

// What a gopher URL asks for: the item type and the request line (with its CR LF), or the
// search page of a search item without a query.
struct GopherTarget {
    char type;
    bool search_page;
    bool unsafe;  // the decoded selector or query holds CR, LF or a zero byte
    std::string line;
};
GopherTarget Gopher_Analyse(const char* url);
// The link of a menu line's fields (type, selector, host and port joined): telnet and tn3270
// links for '8' and 'T', else "//host/" with the type and the escaped selector.
std::string Gopher_MenuLink(char type, const std::string& selector, const std::string& host);

// Data blocks of the two page writers.
struct GopherMenu {
    StructuredStream* page;
    int32_t socket;
    const char* url;
    int32_t* status;
    char line[1024];
    NetBuffer* input;
    char* write;
    char record_mark;  // CSO: the last digit of the previous result's record number
};

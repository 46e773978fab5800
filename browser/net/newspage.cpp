// The news pages: the group list, a group's index (three XHDR replies over the connection) and
// an article with links to its groups and references.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <string>

#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/netbuf.h"
#include "browser/core/receive.h"
#include "browser/core/str.h"
#include "browser/core/thread.h"
#include "browser/core/url.h"
#include "browser/html/dtd.h"
#include "browser/net/netpage.h"
#include "browser/net/news.h"
#include "browser/resource.h"
#include "browser/services.h"

// What a page may hold of a reply: index entries for the largest ranges a group shows, and a
// header as long as any real one; a server that sends more is not read further.
enum : size_t { NEWS_INDEX_MAX = 100000, NEWS_HEADER_MAX = 64 * 1024 };

// When the data runs out, the unfinished line stays in line and *length, so the caller must pass
// the same pair again after the next receive. *length goes back to 0 only when an LF completes a
// line.
int News_TakeLine(NetBuffer* in, char* line, int16_t* length) {
    while (in->read < in->end) {
        unsigned char b = (unsigned char)*in->read++;
        if (b == 0xFF) return 2;
        if (b == '\r') continue;
        if (b != '\n') {
            // A longer line is cut to 511 bytes: its first 510, then its last one, as each further
            // byte overwrites the same place.
            if (*length < NEWS_LINE_MAX)
                line[(*length)++] = (char)b;
            else
                line[NEWS_LINE_MAX - 1] = (char)b;
            continue;
        }
        line[*length] = 0;
        *length = 0;
        // '.' ends the reply only when the closing zero or a control byte follows it; "..text" has
        // another '.' there and is an ordinary line.
        if (line[0] == '.' && (unsigned char)line[1] < 32) return 2;
        // A line that starts with '.' came with one more.
        if (line[0] == '.') memmove(line, line + 1, strlen(line));
        return 1;
    }
    return 0;
}

// The caller frees the result, which is null when memory runs out.
char* News_AuthorName(const char* from) {
    std::string value = from ? from : "";
    size_t open = value.find('('), close = value.find(')');
    size_t lt = value.find('<'), gt = value.find('>');
    // Both marks must be there and in order. "user@host (A Name)" gives "A Name", "A Name
    // <user@host>" gives "A Name " before trimming, and a value with neither pair is kept whole.
    if (open != std::string::npos && close != std::string::npos && open < close)
        value = value.substr(open + 1, close - open - 1);
    else if (lt != std::string::npos && gt != std::string::npos && lt < gt)
        value = value.substr(0, lt) + value.substr(gt + 1);
    char* copy = Str_Dup(value.c_str());
    if (!copy) return nullptr;
    char* trimmed = Str_Trim(copy);
    // The trimmed text may lie inside copy, so it gets a block of its own before copy is freed.
    char* name = Str_Dup(trimmed ? trimmed : "");
    Mem_Free(copy);
    return name;
}

// Ends the load with a message: the reply outgrew its bound, or memory ran out.
static int News_GiveUp(WindowContext* window, NewsPage* w, int message) {
    Err_Report(window, message, nullptr, nullptr);
    *w->status = -1;
    return THREAD_DONE;
}

// The receive writes its result into *w->status, the word in which the writer also reports to the
// load. So each way out of a writer must leave the final value there.
static int News_Receive(WindowContext* window, NewsPage* w, int state) {
    if (NetClient_PushReceive(window, w->input, w->status)) return state;
    *w->status = -1;
    return THREAD_DONE;
}

// ---- The group list ----

static void News_GroupLine(NewsPage* w, char* line) {
    // Splits the line in place: "comp.lang.c  C talk" becomes the name "comp.lang.c", used as both
    // link and text, and the description "C talk".
    char* description = line + strcspn(line, " \t");
    if (*description) {
        *description++ = 0;
        description += strspn(description, " \t");
    }
    NetPage_Start(w->page, HTML_DT);
    NetPage_Link(w->page, line, nullptr, line);
    // A description that starts with '?' is treated like a missing one.
    if (*description && *description != '?') {
        NetPage_Start(w->page, HTML_DD);
        NetPage_Text(w->page, description);
    }
}

// State 0 writes the head of the page and state 1 follows each receive; both then take every
// complete line in the buffer. State 0 reads before it receives, because the first lines may have
// come in together with the response.
int News_GroupListTask(WindowContext* window, int32_t state, void** data) {
    NewsPage* w = static_cast<NewsPage*>(*data);
    if (!w) return THREAD_DONE;
    if (state == THREAD_ABORT) {
        *w->status = -1;
        return THREAD_DONE;
    }
    if (state == 0) {
        NetPage_Start(w->page, HTML_TITLE);
        NetPage_Text(w->page, App_LoadString(IDS_NEWS_GROUPS_TITLE));
        NetPage_End(w->page, HTML_TITLE);
        NetPage_Start(w->page, HTML_DL);
    } else if (*w->status <= 0) {
        // The end of the data counts as the end of the list, so 0 becomes 1. A negative status
        // stays as it is for the load to see.
        if (*w->status == 0) *w->status = 1;
        NetPage_End(w->page, HTML_DL);
        return THREAD_DONE;
    }
    for (;;) {
        int got = News_TakeLine(w->input, w->line, &w->line_length);
        if (got == 0) break;
        if (got == 2) {
            NetPage_End(w->page, HTML_DL);
            *w->status = 1;
            return THREAD_DONE;
        }
        News_GroupLine(w, w->line);
    }
    // Once for each batch of lines, before the wait for more.
    NetPage_BlockDone(w->page);
    return News_Receive(window, w, 1);
}

// ---- A group's index ----

namespace {
// Put together by article number from three replies: Message-ID makes the entry, Subject completes
// it, and From writes it to the page and removes it.
struct IndexEntry {
    std::string id;
    std::string subject;
};
typedef std::map<long, IndexEntry> IndexTable;
}  // namespace

static IndexTable* News_Table(NewsPage* w) { return static_cast<IndexTable*>(w->extra); }

// Works without a table too, as delete ignores null. Clearing extra keeps a later abort from
// deleting the table again.
static void News_FreeTable(NewsPage* w) {
    delete News_Table(w);
    w->extra = nullptr;
}

static void News_RangeLink(NewsPage* w, long from, long to, int id, const char* tail) {
    // Holds the longest group name, 255 characters, with both numbers. The form
    // "comp.lang.c/61-80" is the one News_ModeCommand reads a range from.
    char href[300];
    snprintf(href, sizeof href, "%s/%ld-%ld", w->group, from, to);
    NetPage_Text(w->page, " (");
    NetPage_Link(w->page, href, nullptr, App_LoadString(id));
    NetPage_Text(w->page, tail);
}

static int News_Xhdr(WindowContext* window, NewsPage* w, const char* header, int next) {
    // The bound on lines applies to each reply by itself.
    w->lines_read = 0;
    char command[64];
    // For articles 81 to 100 this gives, say, "XHDR Subject 81-100" with its line end.
    snprintf(command, sizeof command, "XHDR %s %ld-%ld\r\n", header, (long)w->first, (long)w->last);
    int pushed = NetClient_PushCommand(window, News_ResponseTask, sizeof(NewsCommand), w->input,
                                       Str_Dup(command), w->status, nullptr, next);
    // On failure the command is already freed. The writer then ends by itself with -1 instead of
    // passing THREAD_ABORT on, so the table must be freed here.
    if (pushed == next) return next;
    *w->status = -1;
    News_FreeTable(w);
    return THREAD_DONE;
}

static void News_IndexHead(NewsPage* w) {
    char text[600];
    // The resource text is the format: it must take the group and then two longs. The count line
    // below takes the count before them.
    snprintf(text, sizeof text, App_LoadString(IDS_NEWS_GROUP_TITLE), w->group, (long)w->first,
             (long)w->last);
    NetPage_Start(w->page, HTML_TITLE);
    NetPage_Text(w->page, text);
    NetPage_End(w->page, HTML_TITLE);
    snprintf(text, sizeof text, App_LoadString(IDS_NEWS_GROUP_COUNT), (long)w->count, w->group,
             (long)w->first, (long)w->last);
    NetPage_Text(w->page, text);
    NetPage_Start(w->page, HTML_BR);
    bool linked = false;
    if (w->first > w->server_first) {
        // Goes back 20 articles, or all the way when 40 or fewer remain. With the server starting
        // at 1, first 81 links to 61-80 and first 41 links to 1-40.
        long from = w->first - 40 <= w->server_first ? w->server_first : w->first - 20;
        News_RangeLink(w, from, w->first - 1, IDS_NEWS_EARLIER, "...) ");
        linked = true;
    }
    if (w->last < w->server_last) {
        // The same rule forwards: with server_last 100, last 50 links to 51-70 and last 60 links
        // to 61-100.
        long to = w->last + 40 >= w->server_last ? w->server_last : w->last + 20;
        News_RangeLink(w, w->last + 1, to, IDS_NEWS_LATER, "...)");
        linked = true;
    }
    if (linked) NetPage_Start(w->page, HTML_BR);
    NetPage_Start(w->page, HTML_UL);
}

// One line of an XHDR reply, by the reply's header (state 2, 4 or 6): 1, or 0 when the table
// would outgrow its bound. Only the asked range is kept, and each article is listed once.
static int News_IndexLine(NewsPage* w, int state, char* line) {
    char* blank = strchr(line, ' ');
    long number = strtol(line, nullptr, 10);
    // A line with no number or no blank is passed over, not treated as an error.
    if (!number || !blank || number < w->first || number > w->last) return 1;
    IndexTable& table = *News_Table(w);
    if (state == 2) {
        char* lt = strchr(line, '<');
        if (!lt) return 1;
        // "12 <a@b>" leaves "a@b" as the id, without its brackets.
        if (char* gt = strchr(lt, '>')) *gt = 0;
        // Only a new number can exceed the bound; a repeated one just replaces its id.
        if (table.size() >= NEWS_INDEX_MAX && table.find(number) == table.end()) return 0;
        table[number].id = lt + 1;
    } else if (state == 4) {
        auto found = table.find(number);
        // find is used instead of [], so a subject whose article gave no Message-ID makes no
        // entry.
        if (found != table.end()) found->second.subject = blank + 1;
    } else {
        auto found = table.find(number);
        if (found == table.end()) return 1;
        char* name = News_AuthorName(blank + 1);
        // Refers into the entry, as does the id in the link below, so the erase has to come last.
        const std::string& subject = found->second.subject;
        std::string text = "#" + std::to_string(number) + " \"" +
                           (subject.empty() ? App_LoadString(IDS_NEWS_NO_SUBJECT) : subject) +
                           "\" - " + (name ? name : "");
        Mem_Free(name);
        NetPage_Start(w->page, HTML_LI);
        NetPage_Link(w->page, found->second.id.c_str(), nullptr, text.c_str());
        // With the entry gone, a second From line for the same article adds no second row.
        table.erase(found);
    }
    return 1;
}

// Odd states receive the response code of an XHDR command and the even state after each reads its
// lines: 1 and 2 for Message-ID, 3 and 4 for Subject, 5 and 6 for From. The order is fixed, since
// each reply builds on the table the one before it left.
int News_GroupIndexTask(WindowContext* window, int32_t state, void** data) {
    NewsPage* w = static_cast<NewsPage*>(*data);
    if (!w) return THREAD_DONE;
    switch (state) {
        case THREAD_ABORT:
            News_FreeTable(w);
            *w->status = -1;
            return THREAD_DONE;
        case 0:
            News_IndexHead(w);
            w->extra = new (std::nothrow) IndexTable();
            if (!w->extra) return News_GiveUp(window, w, ERR_NO_MEMORY);
            return News_Xhdr(window, w, "Message-ID", 1);
        case 1:
        case 3:
        case 5:
            if (*w->status < 0) {
                News_FreeTable(w);
                return THREAD_DONE;
            }
            // The server refused XHDR, so no lines follow and nothing more is read.
            if (*w->status / 100 != 2) {
                *w->status = -1;
                News_FreeTable(w);
                Err_Report(window, MSG_NEWS_NO_XHDR, nullptr, nullptr);
                return THREAD_DONE;
            }
            // Moves to the reading state at once: lines that came in behind the response are taken
            // before any receive is pushed.
            ++state;
            break;
        default:
            // A receive has ended: the data must go on until the reply's end line.
            if (*w->status <= 0) {
                *w->status = -1;
                News_FreeTable(w);
                return THREAD_DONE;
            }
            break;
    }
    for (;;) {
        int got = News_TakeLine(w->input, w->line, &w->line_length);
        if (got == 0) break;
        if (got == 1) {
            // A reply holds one line per article of the range; one that goes on past the
            // bound is not read further.
            int kept = ++w->lines_read <= (int32_t)NEWS_INDEX_MAX;
            // The map and the strings allocate. A bad_alloc is turned into an ordinary end of the
            // task here, with the table freed first.
            try {
                if (kept) kept = News_IndexLine(w, state, w->line);
            } catch (const std::bad_alloc&) {
                News_FreeTable(w);
                return News_GiveUp(window, w, ERR_NO_MEMORY);
            }
            if (!kept) {
                News_FreeTable(w);
                return News_GiveUp(window, w, MSG_REPLY_TOO_LARGE);
            }
            continue;
        }
        // The next command goes out only when this reply is read to its end line, so that its
        // response is the next thing in the buffer.
        if (state == 2) return News_Xhdr(window, w, "Subject", 3);
        if (state == 4) return News_Xhdr(window, w, "From", 5);
        NetPage_End(w->page, HTML_UL);
        News_FreeTable(w);
        *w->status = 1;
        return THREAD_DONE;
    }
    NetPage_BlockDone(w->page);
    // Comes back in the same even state, so further lines are still taken as the same header's.
    return News_Receive(window, w, state);
}

// ---- An article ----

namespace {
// The groups, references and subject are kept because News_EndHeaders shows them below the other
// headers, wherever they stood in the article.
struct ArticleHeaders {
    std::string pending;  // the header being read, continuation lines joined
    std::string newsgroups, references, subject;
    bool has_newsgroups = false, has_references = false, has_subject = false;
};
}  // namespace

static ArticleHeaders* News_Headers(NewsPage* w) { return static_cast<ArticleHeaders*>(w->extra); }

static std::string News_Trimmed(const std::string& text) {
    size_t from = text.find_first_not_of(" \t\r\n");
    if (from == std::string::npos) return "";
    size_t to = text.find_last_not_of(" \t\r\n");
    return text.substr(from, to - from + 1);
}

// The names are given with their colon, so a longer header that merely starts alike does not
// match.
static bool News_IsHeader(const std::string& line, const char* name) {
    return Str_CompareNoCaseN(line.c_str(), name, (int32_t)strlen(name)) == 0;
}

// A whole header (its folded lines joined) as the page shows or keeps it.
static void News_Header(NewsPage* w, std::string line) {
    ArticleHeaders& h = *News_Headers(w);
    size_t colon = line.find(':');
    std::string after = colon == std::string::npos ? "" : line.substr(colon + 1);
    if (News_IsHeader(line, "SUBJECT:")) {
        // "SUBJECT:" has 8 characters, and starting at 9 also skips the blank: "Subject: Hi" gives
        // "Hi".
        std::string text = line.size() > 9 ? line.substr(9) : "";
        NetPage_Start(w->page, HTML_TITLE);
        NetPage_Text(w->page, text.c_str());
        NetPage_End(w->page, HTML_TITLE);
        h.subject = text;
        h.has_subject = true;
    } else if (News_IsHeader(line, "DATE:") || News_IsHeader(line, "ORGANIZATION:") ||
               News_IsHeader(line, "FROM:")) {
        // The line keeps its line end, as the page's text does.
        NetPage_Text(w->page, ((after.size() > 1 ? after.substr(1) : "") + "\n").c_str());
        NetPage_Start(w->page, HTML_BR);
    } else if (News_IsHeader(line, "NEWSGROUPS:")) {
        h.newsgroups = News_Trimmed(after);
        h.has_newsgroups = true;
    } else if (News_IsHeader(line, "REFERENCES:")) {
        // The brackets become blanks, at which News_LinkList splits: "<a@b> <c@d>" yields a@b and
        // c@d.
        for (char& c : after)
            if (c == '<' || c == '>') c = ' ';
        h.references = News_Trimmed(after);
        h.has_references = true;
    }
}

// Compared as unsigned, so that bytes above 127 belong to a name and do not end it.
static bool News_Delimiter(char c) { return (unsigned char)c <= ' ' || c == ','; }

static void News_LinkList(NewsPage* w, const std::string& value) {
    size_t at = 0;
    while (at < value.size()) {
        while (at < value.size() && News_Delimiter(value[at])) ++at;
        if (at >= value.size()) break;
        size_t end = at;
        while (end < value.size() && !News_Delimiter(value[end]) && value[end] != '>') ++end;
        std::string token = value.substr(at, end - at);
        // The character that ended the token is shown but left out of the target:
        // "comp.lang.c,comp.std.c" first shows "comp.lang.c," and links to "news:comp.lang.c".
        // Since stop lies behind it, the loop moves on even when '>' leaves an empty token.
        size_t stop = end < value.size() ? end + 1 : end;
        std::string shown = value.substr(at, stop - at);
        NetPage_Link(w->page, ("news:" + token).c_str(), nullptr, shown.c_str());
        NetPage_Start(w->page, HTML_BR);
        at = stop;
    }
}

static void News_EndHeaders(NewsPage* w) {
    ArticleHeaders& h = *News_Headers(w);
    // A header is written only when the line after it shows that it is complete, so the last one
    // is still waiting here.
    if (!h.pending.empty()) News_Header(w, h.pending);
    h.pending.clear();
    // From here on News_ArticleLine treats lines as body text, inside the PRE opened at the end,
    // which News_ArticleEnd closes.
    w->in_headers = 0;
    NetPage_End(w->page, HTML_ADDRESS);
    if (h.has_newsgroups || h.has_references) {
        NetPage_Start(w->page, HTML_DL);
        if (h.has_newsgroups) {
            NetPage_Start(w->page, HTML_DT);
            NetPage_Text(w->page, App_LoadString(IDS_NEWS_NEWSGROUPS));
            NetPage_Start(w->page, HTML_DD);
            News_LinkList(w, h.newsgroups);
        }
        if (h.has_references) {
            NetPage_Start(w->page, HTML_DT);
            NetPage_Text(w->page, App_LoadString(IDS_NEWS_REFERENCES));
            NetPage_Start(w->page, HTML_DD);
            News_LinkList(w, h.references);
        }
        NetPage_End(w->page, HTML_DL);
    }
    NetPage_Start(w->page, HTML_HR);
    if (h.has_subject) {
        NetPage_Start(w->page, HTML_H2);
        NetPage_Text(w->page, h.subject.c_str());
        NetPage_End(w->page, HTML_H2);
    }
    NetPage_Start(w->page, HTML_PRE);
}

// A body line: addresses in angle brackets that hold '@' become links, up to the first '<'
// that does not start one.
static void News_BodyLine(NewsPage* w, const std::string& line) {
    size_t at = 0;
    for (;;) {
        size_t lt = line.find('<', at);
        if (lt == std::string::npos) break;
        size_t gt = line.find('>', lt);
        // Without an '@' find gives npos, which is greater than any gt, so one test covers a
        // missing '@' and one that comes after the '>'.
        if (gt == std::string::npos || line.find('@', lt) > gt) break;
        // "see <a@b> now" becomes the text "see ", a link to "a@b" shown as "<a@b>", and the text
        // " now".
        NetPage_Text(w->page, line.substr(at, lt - at).c_str());
        NetPage_Link(w->page, line.substr(lt + 1, gt - lt - 1).c_str(), nullptr,
                     line.substr(lt, gt - lt + 1).c_str());
        at = gt + 1;
    }
    NetPage_Text(w->page, line.substr(at).c_str());
}

// One line of the article: 1, or 0 when a header has outgrown its bound.
static int News_ArticleLine(NewsPage* w, const char* text) {
    std::string line = text;
    ArticleHeaders& h = *News_Headers(w);
    if (!w->in_headers) {
        News_BodyLine(w, line + "\n");
        return 1;
    }
    // An empty line has a zero at line[0] and so ends the headers. The tab is excepted because it
    // begins a folded line.
    if ((unsigned char)line[0] < 32 && line[0] != '\t') {
        News_EndHeaders(w);
        return 1;
    }
    // A folded line goes on with the header before it.
    if (line[0] == ' ' || line[0] == '\t') {
        // There is no header that this line could continue, so it is dropped.
        if (h.pending.empty()) return 1;
        std::string more = News_Trimmed(line);
        // Tested before joining, with 1 for the blank between the parts, so folded lines cannot
        // take pending past the bound.
        if (h.pending.size() + 1 + more.size() > NEWS_HEADER_MAX) return 0;
        h.pending += " " + more;
        return 1;
    }
    if (!h.pending.empty()) News_Header(w, h.pending);
    // Held back, as the next line may continue it.
    h.pending = line;
    return 1;
}

// Closes the element that is open at this point: ADDRESS when the article stopped within its
// headers, otherwise PRE. The status is left to the caller, which must set it.
static int News_ArticleEnd(NewsPage* w) {
    if (w->in_headers) {
        ArticleHeaders& h = *News_Headers(w);
        if (!h.pending.empty()) News_Header(w, h.pending);
        NetPage_End(w->page, HTML_ADDRESS);
    } else {
        NetPage_End(w->page, HTML_PRE);
    }
    delete News_Headers(w);
    w->extra = nullptr;
    return THREAD_DONE;
}

int News_ArticleTask(WindowContext* window, int32_t state, void** data) {
    NewsPage* w = static_cast<NewsPage*>(*data);
    if (!w) return THREAD_DONE;
    if (state == THREAD_ABORT) {
        delete News_Headers(w);
        w->extra = nullptr;
        *w->status = -1;
        return THREAD_DONE;
    }
    if (state == 0) {
        NetPage_Start(w->page, HTML_ADDRESS);
        w->in_headers = 1;
        w->extra = new (std::nothrow) ArticleHeaders();
        if (!w->extra) return News_GiveUp(window, w, ERR_NO_MEMORY);
    } else if (*w->status <= 0) {
        // Data that ends without the end line still makes a page: 0 becomes 1. A negative status
        // is kept.
        if (*w->status == 0) *w->status = 1;
        return News_ArticleEnd(w);
    }
    for (;;) {
        int got = News_TakeLine(w->input, w->line, &w->line_length);
        if (got == 0) break;
        if (got == 2) {
            *w->status = 1;
            return News_ArticleEnd(w);
        }
        int kept;
        try {
            kept = News_ArticleLine(w, w->line);
        } catch (const std::bad_alloc&) {
            kept = -1;
        }
        if (kept != 1) {
            // Dropped so that News_ArticleEnd does not write it out, which would need more memory.
            // News_GiveUp comes last because it sets the failed status.
            News_Headers(w)->pending.clear();
            News_ArticleEnd(w);
            return News_GiveUp(window, w, kept == 0 ? MSG_REPLY_TOO_LARGE : ERR_NO_MEMORY);
        }
    }
    NetPage_BlockDone(w->page);
    // State 1 serves headers and body alike: where the article stands is kept in in_headers and
    // extra, not in the state number.
    return News_Receive(window, w, 1);
}

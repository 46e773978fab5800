// The hotlist file: writing the tree, reading it back, reading Netscape bookmark files, the
// backup and the settings that pick the file.
#include "bookmark/hotfile.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "bookmark/hottree.h"

// ---- writing

static void HotFile_PutField(FILE* f, const char* s) {
    // A null field writes nothing. Markup characters are escaped because the reader ends a field
    // at a raw quote or angle bracket. Byte 26 goes out as &#26; while bytes from 128 up go out
    // unchanged.
    for (; s && *s; ++s) {
        switch (*s) {
            case '<':
                fputs("&lt;", f);
                break;
            case '>':
                fputs("&gt;", f);
                break;
            case '&':
                fputs("&amp;", f);
                break;
            case '"':
                fputs("&quot;", f);
                break;
            default:
                // Control bytes as references: a raw Ctrl-Z would end the file for a reader in
                // text mode, and a line end would break the line the layout gives an entry.
                if ((unsigned char)*s < 32 || *s == 127)
                    fprintf(f, "&#%d;", (unsigned char)*s);
                else
                    fputc(*s, f);
        }
    }
}

static void HotFile_Indent(FILE* f, int depth) {
    // Indentation stops growing at six tabs. It carries no meaning, since ReadPageIn skips
    // everything up to the next opening bracket.
    for (int i = 0; i < depth && i < 6; ++i) fputc('\t', f);
}

// Writes entries in list order and calls itself for each folder, between that folder's heading
// line and its closing line. Depth controls the tabs and the layout of links; nesting itself is
// told by the opening and closing ul tags.
void HotFile_WriteFolder(FILE* f, const HotItem* folder, int depth) {
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c)) {
        if (HotItem_IsFolder(c)) {
            HotFile_Indent(f, depth);
            fputs("<ul><h3>", f);
            HotFile_PutField(f, c->title);
            fputs("</h3>", f);
            HotFile_PutField(f, c->text);
            // The line end closes the description, as ReadPageIn takes everything up to the line
            // feed as its text.
            fputs("\r\n", f);
            HotFile_WriteFolder(f, c, depth + 1);
            HotFile_Indent(f, depth);
            fputs("</ul>\r\n", f);
        } else {
            HotFile_Indent(f, depth);
            if (depth > 0) fputs("<li>", f);
            fputs("<a href=\"", f);
            HotFile_PutField(f, c->text);
            fputs("\">", f);
            HotFile_PutField(f, c->title);
            fputs(depth > 0 ? "</a>\r\n" : "</a><br>\r\n", f);
        }
    }
}

bool HotFile_Write(FILE* f, const HotItem* root, const char* heading) {
    // With a title the header is three lines: title, blank line and heading. ReadPageIn skips
    // exactly three before it looks for entries.
    if (root->title) {
        fputs("<title>", f);
        HotFile_PutField(f, root->title);
        fputs("</title>\r\n\r\n", f);
    }
    // The heading goes out unescaped and must stay on one line, or the header no longer has the
    // length the reader skips.
    fprintf(f, "<h1>%s</h1>\r\n", heading);
    HotFile_WriteFolder(f, root, 0);
    // Flushing pushes buffered bytes out now, so a write that fails late still shows in ferror.
    fflush(f);
    return !ferror(f);
}

bool HotFile_SaveTo(const char* path, const HotItem* root, const char* heading) {
    // The new text goes to a file beside the target and replaces it only when complete, so a
    // failed save leaves the old hotlist as it was.
    std::string temp = std::string(path) + ".new";
    FILE* f = fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = HotFile_Write(f, root, heading);
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // It must be closed before the rename, and a failing close counts as a failed save.
    ok = fclose(f) == 0 && ok;
    if (ok) ok = MoveFileExA(temp.c_str(), path, MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok) DeleteFileA(temp.c_str());
    return ok;
}

// ---- reading

namespace {
// Wraps getc with line-end folding, a line count and characters given back. It expects a file
// opened in binary mode and borrows both the file and the caller's line counter.
struct Reader {
    FILE* f;
    int* line;
    // Two slots are enough for one unget after a get. If CR is followed by x, get() holds x and
    // returns CR; giving CR back stacks it above x, and both come out again in order.
    int held[2];  // characters read ahead or given back, the next one last
    int count;
    int raw() { return count > 0 ? held[--count] : getc(f); }
    int get() {
        int c = raw();
        if (c == '\r') {
            // CR LF is one line feed, as a text-mode read would give it.
            int next = raw();
            if (next == '\n')
                c = next;
            else if (next != EOF)
                held[count++] = next;
        }
        if (c == '\n') ++*line;
        return c;
    }
    void unget(int c) {
        if (c == EOF) return;
        // Undoes the count made by get(), so reading the line feed again does not count it twice.
        if (c == '\n') --*line;
        held[count++] = c;
    }
    // feof is set only after a read has met the end, and a held character still counts as unread.
    bool atEnd() const { return count == 0 && feof(f); }
};

// END is kept apart from WRONG because Fail accepts a file that merely stops, but not one with a
// wrong character.
enum Match { MATCHED, END, WRONG };

// The next characters must be exactly these; a wrong one is left counted on its own line.
Match Expect(Reader& r, const char* text) {
    for (; *text; ++text) {
        int c = r.get();
        if (c == EOF) return END;
        // getc yields 0 to 255, so the expected character is made unsigned before comparing.
        if (c != (unsigned char)*text) {
            if (c == '\n') --*r.line;
            return WRONG;
        }
    }
    return MATCHED;
}

Match ExpectDigit(Reader& r) {
    int c = r.get();
    if (c == EOF) return END;
    if (c < '0' || c > '9') {
        if (c == '\n') --*r.line;
        return WRONG;
    }
    return MATCHED;
}

// Skips up to and including the character; false at the end of the file.
bool SkipPast(Reader& r, int stop) {
    for (int c; (c = r.get()) != EOF;)
        if (c == stop) return true;
    return false;
}

// Reads a field up to the stop character (consumed); false at the end of the file.
bool ReadField(Reader& r, int stop, std::string& raw) {
    for (int c; (c = r.get()) != EOF;) {
        if (c == stop) return true;
        // Characters beyond 2048 are still read, only not stored, so the stop is found and parsing
        // stays in step while memory stays bounded.
        if (raw.size() < 2048) raw += (char)c;
    }
    return false;
}

// Decodes the references the writer makes (and the usual named ones); anything else stays.
std::string Decode(const std::string& raw, size_t max) {
    std::string out;
    // The limit counts decoded bytes: a four-character reference such as &lt; uses up one.
    for (size_t i = 0; i < raw.size() && out.size() < max;) {
        if (raw[i] == '&') {
            size_t semi = raw.find(';', i);
            // A semicolon more than 8 places on is not taken as the end of a reference. In "A & B;
            // C" it is 3 places on, but " B" is no known name, so the ampersand stays as text.
            if (semi != std::string::npos && semi - i <= 8) {
                std::string name = raw.substr(i + 1, semi - i - 1);
                int code = -1;
                if (name == "lt")
                    code = '<';
                else if (name == "gt")
                    code = '>';
                else if (name == "amp")
                    code = '&';
                else if (name == "quot")
                    code = '"';
                else if (name.size() > 1 && name[0] == '#' &&
                         name.find_first_not_of("0123456789", 1) == std::string::npos) {
                    int n = atoi(name.c_str() + 1);
                    // Zero would cut the string short and values above 255 do not fit a byte, so
                    // &#300; stays as written. The distance limit leaves at most six digits, which
                    // atoi can hold.
                    if (n > 0 && n < 256) code = n;
                }
                if (code > 0) {
                    out += (char)code;
                    i = semi + 1;
                    continue;
                }
            }
        }
        out += raw[i++];
    }
    return out;
}

// Appends a new item; null when memory ran out.
HotItem* Add(HotItem* folder, int kind, const std::string& text, const std::string& title) {
    // The item takes over both copies once it is made. Until then they belong to this function,
    // which frees them on failure; free accepts null if one copy failed.
    char* t = HotStr_Dup(text.c_str());
    char* n = HotStr_Dup(title.c_str());
    HotItem* item = t && n ? HotItem_New(kind, t, n) : nullptr;
    if (!item) {
        free(t);
        free(n);
        return nullptr;
    }
    HotTree_Append(item, folder);
    return item;
}

// A file that ends in the middle of an entry counts as read, with the entries completed before
// that point kept.
int Fail(Match m) { return m == END ? HOTFILE_OK : HOTFILE_SYNTAX; }
}  // namespace

// Returns from the enclosing function on anything but a match, so it fits only functions that
// return a HOTFILE result. Items already added stay in the folder.
#define EXPECT(call)                        \
    do {                                    \
        Match m_ = (call);                  \
        if (m_ != MATCHED) return Fail(m_); \
    } while (0)

// Reads entries into folder until its closing ul tag or the end of the file, calling itself for
// each subfolder. The character after an opening bracket picks the case, and tag names are matched
// in lower case only.
static int ReadPageIn(Reader& r, HotItem* folder, int depth) {
    if (depth == 0) {
        for (int lf = 0; lf < 3; ++lf)
            if (!SkipPast(r, '\n')) return HOTFILE_OK;
    }
    for (;;) {
        if (!SkipPast(r, '<')) return HOTFILE_OK;
        int c = r.get();
        switch (c) {
            case EOF:
                return HOTFILE_OK;
            case 'l':
                EXPECT(Expect(r, "i>"));
                break;
            case 'p':
                EXPECT(Expect(r, ">"));
                break;
            case 'b':
                EXPECT(Expect(r, "r>"));
                break;
            case 'a': {
                EXPECT(Expect(r, " href=\""));
                std::string url, title;
                if (!ReadField(r, '"', url)) return HOTFILE_OK;
                // The tag must close right after the quoted address, so further attributes are a
                // syntax error here, unlike in the Netscape reader.
                EXPECT(Expect(r, ">"));
                if (!ReadField(r, '<', title)) return HOTFILE_OK;
                EXPECT(Expect(r, "/a>"));
                if (!Add(folder, HOT_URL, Decode(url, HOT_URL_MAX), Decode(title, HOT_TITLE_MAX)))
                    return HOTFILE_NO_MEMORY;
                break;
            }
            case 'u': {
                // Checked before the folder is made, which also bounds the recursion.
                if (depth + 1 > HOTFILE_DEPTH_MAX) return HOTFILE_TOO_DEEP;
                EXPECT(Expect(r, "l><h"));
                EXPECT(ExpectDigit(r));
                EXPECT(Expect(r, ">"));
                std::string name, description;
                if (!ReadField(r, '<', name)) return HOTFILE_OK;
                EXPECT(Expect(r, "/h"));
                EXPECT(ExpectDigit(r));
                EXPECT(Expect(r, ">"));
                // False means the file ended within the description. The folder is still added
                // with what was read, and only then does reading stop.
                bool more = ReadField(r, '\n', description);
                HotItem* sub = Add(folder, HOT_FOLDER, Decode(description, HOT_DESC_MAX),
                                   Decode(name, HOT_NAME_MAX));
                if (!sub) return HOTFILE_NO_MEMORY;
                if (!more) return HOTFILE_OK;
                int result = ReadPageIn(r, sub, depth + 1);
                if (result != HOTFILE_OK) return result;
                break;
            }
            case '/':
                // The line feed must follow directly. A CR LF pair also matches, because get() has
                // already folded it into one.
                EXPECT(Expect(r, "ul>\n"));
                // A closing tag at the top level has no folder to end and is passed over.
                if (depth > 0) return HOTFILE_OK;
                break;
            default:
                // Takes back the count for a bad line feed, so the error names the line it ends
                // and not the next.
                if (c == '\n') --*r.line;
                return HOTFILE_SYNTAX;
        }
    }
}

int HotFile_ReadPage(FILE* f, HotItem* folder, int depth, int* line) {
    Reader r{f, line, {0, 0}, 0};
    return ReadPageIn(r, folder, depth);
}

static int ReadNetscapeEntry(Reader& r, HotItem* folder, int depth);

// Works with ReadNetscapeEntry: this one walks the list, that one reads a single entry and comes
// back here one level deeper for a folder. Tags are matched in the case written here.
static int ReadNetscapeIn(Reader& r, HotItem* folder, int depth) {
    if (depth == 0) {
        // Past the header and the first list: the first "DT" after the first "<".
        if (!SkipPast(r, '<')) return HOTFILE_OK;
        for (;;) {
            int c = r.get();
            if (c == EOF) return HOTFILE_OK;
            if (c != 'D') continue;
            int d = r.get();
            if (d == 'T') break;
            // The character may itself start the match: in "DDT" the second D is given back, then
            // read again and followed by T.
            r.unget(d);
        }
        // The search above has already consumed this entry's DT, so it is read here before the
        // loop starts.
        int result = ReadNetscapeEntry(r, folder, depth);
        if (result != HOTFILE_OK || r.atEnd()) return result;
    }
    for (;;) {
        if (!SkipPast(r, '<')) return HOTFILE_OK;
        int c = r.get();
        switch (c) {
            case EOF:
                return HOTFILE_OK;
            case 'D': {
                int d = r.get();
                if (d == EOF) return HOTFILE_OK;
                if (d == 'T') {
                    int result = ReadNetscapeEntry(r, folder, depth);
                    if (result != HOTFILE_OK || r.atEnd()) return result;
                } else if (d == 'L') {
                    // An opening list adds no level; the folder heading before it already did.
                    EXPECT(Expect(r, "><p>"));
                } else if (d == 'D') {
                    // Description text is passed over to the end of its line, which is why
                    // imported folders get an empty description.
                    if (!SkipPast(r, '\n')) return HOTFILE_OK;
                } else {
                    if (d == '\n') --*r.line;
                    return HOTFILE_SYNTAX;
                }
                break;
            }
            case 'H':
                EXPECT(Expect(r, "R>"));
                break;
            case 'p':
                EXPECT(Expect(r, ">"));
                break;
            case '/':
                EXPECT(Expect(r, "DL>"));
                // Ends the folder that ReadNetscapeEntry opened; at the top level reading goes on.
                if (depth > 0) return HOTFILE_OK;
                break;
            default:
                if (c == '\n') --*r.line;
                return HOTFILE_SYNTAX;
        }
    }
}

// After "DT": ">", "<", then a folder heading or a link. At the end of the file the caller
// sees feof and stops.
static int ReadNetscapeEntry(Reader& r, HotItem* folder, int depth) {
    EXPECT(Expect(r, "><"));
    int c = r.get();
    if (c == EOF) return HOTFILE_OK;
    if (c == 'H') {
        std::string name;
        // Skipping to the closing bracket passes over the heading's level digit and any
        // attributes.
        if (!SkipPast(r, '>') || !ReadField(r, '<', name)) return HOTFILE_OK;
        EXPECT(Expect(r, "/H"));
        EXPECT(ExpectDigit(r));
        EXPECT(Expect(r, ">"));
        if (depth + 1 > HOTFILE_DEPTH_MAX) return HOTFILE_TOO_DEEP;
        HotItem* sub = Add(folder, HOT_FOLDER, "", Decode(name, HOT_NAME_MAX));
        if (!sub) return HOTFILE_NO_MEMORY;
        return ReadNetscapeIn(r, sub, depth + 1);
    }
    if (c != 'A') {
        if (c == '\n') --*r.line;
        return HOTFILE_SYNTAX;
    }
    std::string url, title;
    // The address is the first quoted value after the A, whatever its attribute is called. The
    // attributes after it are skipped.
    if (!SkipPast(r, '"') || !ReadField(r, '"', url) || !SkipPast(r, '>')) return HOTFILE_OK;
    for (;;) {
        // ReadField appends, so text on both sides of an inner tag is joined: "My", a closing B
        // tag and " page" give "My page".
        if (!ReadField(r, '<', title)) return HOTFILE_OK;
        int d = r.get();
        if (d == EOF) return HOTFILE_OK;
        if (d == '/') {
            int e = r.get();
            if (e == EOF) return HOTFILE_OK;
            if (e == 'A') {
                EXPECT(Expect(r, ">"));
                break;
            }
        }
        // An inner tag: skipped, and the title goes on after it.
        if (d != '>' && !SkipPast(r, '>')) return HOTFILE_OK;
    }
    if (!Add(folder, HOT_URL, Decode(url, HOT_URL_MAX), Decode(title, HOT_TITLE_MAX)))
        return HOTFILE_NO_MEMORY;
    return HOTFILE_OK;
}

int HotFile_ReadNetscape(FILE* f, HotItem* folder, int depth, int* line) {
    Reader r{f, line, {0, 0}, 0};
    return ReadNetscapeIn(r, folder, depth);
}

// ---- which file

std::string HotFile_BackupPath(const std::string& path) {
    // The last three characters are replaced without looking for a dot: nhotlist.htm gives
    // nhotlist.bak. A shorter path gives an empty string, meaning no backup.
    if (path.size() < 3) return std::string();
    std::string backup = path.substr(0, path.size() - 3) + "bak";
    // A hotlist already ending in bak would be its own backup. Case is ignored, as in Windows file
    // names.
    if (_stricmp(backup.c_str(), path.c_str()) == 0) return std::string();
    return backup;
}

bool HotFile_AutoloadWanted(const char* value) {
    // Only the first three letters count, in either case, so "Yes" and "YES!" both turn it on.
    return value && strlen(value) >= 3 && _strnicmp(value, "yes", 3) == 0;
}

HotFileSettings HotFile_ReadSettings() {
    static const char kIni[] = "navora.ini";
    char windows[151] = "";
    UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    // When the buffer is too small the call returns the size it needs and not a length, so a value
    // of 151 or more is treated as a failure.
    if (n == 0 || n >= sizeof windows) windows[0] = 0;
    char fallback[MAX_PATH];
    snprintf(fallback, sizeof fallback, "%s\\%s", windows, "nhotlist.htm");
    HotFileSettings s;
    char path[255];
    GetPrivateProfileStringA("Hotlist Window", "hotlist_file", fallback, path, sizeof path, kIni);
    s.hotlist_path = path;
    // Room for three characters and the null, just what HotFile_AutoloadWanted compares; a longer
    // value is cut.
    char autoload[4];
    GetPrivateProfileStringA("Hotlist Window", "autoload_old_style", "yes", autoload,
                             sizeof autoload, kIni);
    s.autoload = HotFile_AutoloadWanted(autoload);
    char page[13];
    GetPrivateProfileStringA("Main", "Hotlist_File", "hotlist.htm", page, sizeof page, kIni);
    s.old_page = std::string(windows) + "\\" + page;
    return s;
}

// Tries the hotlist file first and the old page only if that one does not open and autoload is on.
// A hotlist that opens but fails to parse does not lead to the old page. On a failed read, root
// keeps the entries read so far.
HotFileLoad HotFile_LoadInto(HotItem* root, const HotFileSettings& settings) {
    HotFileLoad load;
    FILE* f = fopen(settings.hotlist_path.c_str(), "rb");
    if (f) {
        load.read_path = settings.hotlist_path;
    } else if (settings.autoload) {
        f = fopen(settings.old_page.c_str(), "rb");
        if (f) load.read_path = settings.old_page;
    }
    if (!f) return load;
    load.opened = true;
    load.result = HotFile_ReadPage(f, root, 0, &load.line);
    fclose(f);
    if (load.result != HOTFILE_OK) {
        // Set only when the hotlist file itself failed to parse, not when the old page did.
        load.hotlist_unread = load.read_path == settings.hotlist_path;
        return load;
    }
    // Only a file that read to its end becomes the last good copy.
    std::string backup = HotFile_BackupPath(settings.hotlist_path);
    // The source is the file actually read, but the name comes from the hotlist path, so an old
    // page is backed up under the hotlist's name. FALSE lets it replace an earlier backup, and a
    // failed copy does not change the result.
    if (!backup.empty()) CopyFileA(load.read_path.c_str(), backup.c_str(), FALSE);
    return load;
}

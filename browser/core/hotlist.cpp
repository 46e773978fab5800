// The hotlist: a tree of folders in memory, an HTML page on disk, and the reader of that page.
#include "browser/core/hotlist.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "browser/core/atom.h"
#include "browser/core/dest.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/storeload.h"
#include "browser/core/str.h"
#include "browser/core/url.h"
#include "browser/html/dtd.h"
#include "browser/html/sgml.h"
#include "browser/resource.h"
#include "browser/services.h"

// Holds the hotlist as nested hash tables: an item has its URL as key, its title as value and data
// 0, while a sub-folder has its title as key and its table's address as data. Changes go to the
// folder on top of a small stack and are then written out as a whole HTML page. Loading resets the
// tree and feeds the page through an SGML parser into a reader, which rebuilds the folders from
// the A, H3 and DL elements. Saving is suspended while the loading flag is set.
enum { HOTLIST_DEPTH = 16 };

// Key of the entry through which a sub-folder points at its parent. Tree walks test for it, since
// following it would lead them back up and round in circles.
const char* const HOTLIST_BACK_LINK = "";

static HashTable s_root;
static bool s_ready;
static HotlistFolder* s_stack[HOTLIST_DEPTH];
static int16_t s_depth;
// While set, Hotlist_Save does nothing, so a half-read tree cannot overwrite the page it is being
// read from.
static int16_t s_loading;

// Sets up the root on first use and again after it was freed. This also puts the current folder
// back to the root, so the stack does not keep pointing at sub-folders that went with the old
// tree.
static HotlistFolder* Hotlist_RootTable() {
    if (!s_ready) {
        s_ready = Hash_Init(&s_root) == 0;
        s_stack[0] = &s_root;
        s_depth = 0;
    }
    return s_ready ? &s_root : nullptr;
}

HotlistFolder* Hotlist_Root() { return Hotlist_RootTable(); }

void Hotlist_SetLoading(int loading) { s_loading = loading ? 1 : 0; }

// The sub-folder an entry names, or null for an item or a back link.
static HotlistFolder* Hotlist_SubFolder(HotlistFolder* f, int32_t index) {
    const char* key = nullptr;
    int32_t data = 0;
    if (Hash_GetByIndex(f, index, &key, nullptr, &data) < 0 || !data) return nullptr;
    if (key && strcmp(key, HOTLIST_BACK_LINK) == 0) return nullptr;
    return reinterpret_cast<HotlistFolder*>(data);
}

// Frees every folder below `folder`, deepest first, then its own contents. Back links are never
// followed, so the walk only goes down.
void Hotlist_FreeFolder(HotlistFolder* folder) {
    if (!folder) folder = Hotlist_RootTable();
    if (!folder) return;
    struct Level {
        HotlistFolder* folder;
        int32_t next;
    };
    std::vector<Level> stack;
    try {
        stack.push_back({folder, 0});
        while (!stack.empty()) {
            Level& top = stack.back();
            if (top.next < Hash_Count(top.folder)) {
                // The index moves on before the push, because push_back may move the levels and
                // leave top dangling.
                HotlistFolder* sub = Hotlist_SubFolder(top.folder, top.next++);
                if (sub) stack.push_back({sub, 0});
                continue;
            }
            HotlistFolder* done = top.folder;
            stack.pop_back();
            // The starting folder loses only its contents: the root is static, and for any other
            // folder the caller still has to delete the table itself.
            if (done == folder) {
                Hash_FreeContents(done);
            } else {
                Hash_Delete(done);
            }
        }
    } catch (...) {
        Hash_FreeContents(folder);  // without memory for the walk: at least the folder itself
    }
    // Makes the next use of the root initialise it again.
    if (folder == &s_root) s_ready = false;
}

void Hotlist_Reset() {
    Hotlist_FreeFolder(nullptr);
    Hotlist_RootTable();
}

HotlistFolder* Hotlist_CurrentFolder() {
    // Called for its effect: it makes sure the bottom of the stack is filled in before it is read.
    Hotlist_RootTable();
    return s_stack[s_depth];
}

void Hotlist_PushFolder(HotlistFolder* folder) {
    if (s_depth < HOTLIST_DEPTH - 1) s_stack[++s_depth] = folder;
}

void Hotlist_PopFolder() {
    if (s_depth > 0) --s_depth;
}

void Hotlist_NotifyWindow(int) {
    if (HotWin_IsOpen()) HotWin_Refresh();
}

static bool Hotlist_IsBlank(const char* s) {
    for (; s && *s; ++s)
        if (*s != ' ' && *s != '\t' && *s != '\r' && *s != '\n') return false;
    return true;
}

// Returns 1 only when the item was added. A URL already in the current folder is refused and keeps
// its old title; a blank title is replaced by the URL.
int Hotlist_AddItem(const char* title, const char* url) {
    HotlistFolder* f = Hotlist_CurrentFolder();
    if (!f || !url || !*url) return 0;
    if (!title || Hotlist_IsBlank(title)) title = url;
    if (Hash_Find(f, url, nullptr, nullptr) >= 0) return 0;
    if (Hash_Add(f, url, title, 0) != 0) return 0;
    Hotlist_Save();
    Hotlist_NotifyWindow(1);
    return 1;
}

int Hotlist_DeleteItem(int32_t index) {
    HotlistFolder* f = Hotlist_CurrentFolder();
    if (f && index >= 0 && index < Hash_Count(f)) {
        // The sub-folder's tree has to go before its entry, which holds the only address used to
        // reach it here.
        if (HotlistFolder* sub = Hotlist_SubFolder(f, index)) {
            Hotlist_FreeFolder(sub);
            Hash_Delete(sub);
        }
        Hash_DeleteIndex(f, index);
    }
    return Hotlist_Save();
}

int Hotlist_Save() {
    if (s_loading) return 0;
    char path[MAX_PATH];
    Prefs_GetHotlistPath(path);
    return Hotlist_WriteFile(path);
}

static void Hotlist_Indent(FILE* f, int level) {
    for (int i = 1; i < level; ++i) fputs("    ", f);
}

// Walks the tree with an explicit stack, writing each folder's heading and list start on the way
// down and the list end once its entries run out. Returns 0, or -1 when the file cannot be opened
// or memory for the walk runs out.
int Hotlist_WriteFile(const char* path) {
    FILE* f = path ? fopen(path, "w") : nullptr;  // text mode: every line ends with CR LF
    if (!f) return -1;
    fputs(App_LoadString(IDS_HOTLIST_TITLE), f);
    fputs(App_LoadString(IDS_HOTLIST_HEADING), f);
    struct Level {
        HotlistFolder* folder;
        int32_t next;
    };
    std::vector<Level> stack;
    HotlistFolder* root = Hotlist_RootTable();
    try {
        if (root) stack.push_back({root, 0});
        while (!stack.empty()) {
            Level& top = stack.back();
            // The root is level 1, so its entries get no indent and no dt; an entry of a folder
            // directly below it is level 2 and gets four spaces and a dt.
            int level = (int)stack.size();
            if (top.next >= Hash_Count(top.folder)) {
                stack.pop_back();
                if (level > 1) {
                    // One level less than the folder's own entries, which lines the end tag up
                    // with the dl that opened it.
                    Hotlist_Indent(f, level - 1);
                    fputs("</dl><br>\n", f);
                }
                continue;
            }
            int32_t i = top.next++;
            const char* key = nullptr;
            const char* value = nullptr;
            int32_t data = 0;
            Hash_GetByIndex(top.folder, i, &key, &value, &data);
            // A back link is not written; the reader makes a new one for each folder it creates.
            if (data && key && strcmp(key, HOTLIST_BACK_LINK) == 0) continue;
            Hotlist_Indent(f, level);
            if (level > 1) fputs("<dt>", f);
            if (!data) {
                fputs("<a href=\"", f);
                Str_PutHtmlEscaped(f, key);
                fputs("\">", f);
                Str_PutHtmlEscaped(f, value);
                fputs("</a><br>\n", f);
                continue;
            }
            fputs("<h3>", f);
            Str_PutHtmlEscaped(f, key);
            fputs("</h3>\n", f);
            Hotlist_Indent(f, level);
            fputs("<dl><br>\n", f);
            // The reader opens a folder only for a dl that follows an h3 with text, so heading,
            // list start and contents must stay in this order.
            stack.push_back({reinterpret_cast<HotlistFolder*>(data), 0});
        }
    } catch (...) {
        fclose(f);
        return -1;
    }
    fclose(f);
    return 0;
}

Thread* Hotlist_Load() {
    // The reader adds to the existing root, so the old tree has to be emptied first.
    Hotlist_Reset();
    char path[MAX_PATH];
    Prefs_GetHotlistPath(path);
    return StoreLoad_Start(path, Atom_Get("www/hotlist"), Hotlist_LoadTask);
}

int Hotlist_LoadTask(WindowContext*, int32_t state, void** data) {
    return StoreLoad_Step(state, data, Hotlist_SetLoading);
}

Stream* HTMLToHotList_New(WindowContext* window, Request* request, void*, Atom, Atom, Stream*) {
    const char* base = request && request->dest ? request->dest->working_url : "";
    HTMLToHotList* r = HTMLToHotList_Create(base);
    if (!r) return nullptr;
    Stream* s = SGML_New(window, &HTML_Dtd, reinterpret_cast<StructuredStream*>(r), request);
    // Without a parser nothing else will release the reader. Its folder pointers belong to the
    // tree and stay alone.
    if (!s) Mem_Free(r);
    return s;
}

// --- The reader ---

static const StructuredStreamClass s_readerClass = {
    "HTMLToHotList",
    HTMLToHotList_Free,
    HTMLToHotList_Abort,
    HTMLToHotList_PutCharacter,
    HTMLToHotList_PutString,
    HTMLToHotList_Write,
    HTMLToHotList_StartElement,
    HTMLToHotList_EndElement,
    HTMLToHotList_PutEntity,
    nullptr,
    nullptr,
};

// Depth, flags and text length are not set here, so the reader counts on Mem_Alloc returning
// zeroed memory.
HTMLToHotList* HTMLToHotList_Create(const char* base) {
    HTMLToHotList* r = static_cast<HTMLToHotList*>(Mem_Alloc(sizeof *r));
    if (!r) return nullptr;
    r->isa = &s_readerClass;
    r->dtd = &HTML_Dtd;
    Str_CopyN(r->base, base, sizeof r->base - 1);
    r->folders[0] = Hotlist_RootTable();
    return r;
}

static HTMLToHotList* Reader(StructuredStream* s) { return reinterpret_cast<HTMLToHotList*>(s); }

// Stores a finished link in the folder at the current depth. It runs when the next element begins
// or the folder ends, and must come before the text, href or depth changes, as it reads all three.
// Links without text are dropped, and for a URL the folder already has the first title stays.
static void Reader_StoreItem(HTMLToHotList* r) {
    if (r->item_ready && r->text_length > 0 && r->folders[r->depth]) {
        if (Hash_Find(r->folders[r->depth], r->href, nullptr, nullptr) < 0)
            Hash_Add(r->folders[r->depth], r->href, r->text, 0);
    }
    r->item_ready = 0;
}

static void Reader_ClearText(HTMLToHotList* r) {
    r->text[0] = 0;
    r->text_length = 0;
}

void HTMLToHotList_Free(StructuredStream* s) {
    // The last link of the page may have had no later element to trigger its storing.
    Reader_StoreItem(Reader(s));
    Mem_Free(s);
}

// Entries read before the abort stay in the tree.
void HTMLToHotList_Abort(StructuredStream* s, int16_t) { HTMLToHotList_Free(s); }

// Keeps text only inside an a or h3 element. Leading white space is dropped, line breaks and tabs
// become spaces, and anything past 512 characters is cut.
static void Reader_AddChar(HTMLToHotList* r, char c) {
    if (!r->collecting_item && !r->collecting_folder) return;
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    if (c == ' ' && r->text_length == 0) return;
    if (r->text_length >= 512) return;
    r->text[r->text_length++] = c;
    r->text[r->text_length] = 0;
}

void HTMLToHotList_PutCharacter(StructuredStream* s, char c) { Reader_AddChar(Reader(s), c); }
void HTMLToHotList_PutString(StructuredStream*, const char*) {}
void HTMLToHotList_Write(StructuredStream*, const char*, int32_t) {}

void HTMLToHotList_PutEntity(StructuredStream* s, int entity) {
    HTMLToHotList* r = Reader(s);
    if (entity < 0 || entity >= r->dtd->entity_count) return;
    // Entity text takes the same path as plain characters, so the same trimming and length limit
    // apply to it.
    for (const char* p = r->dtd->entity_texts[entity]; *p; ++p) Reader_AddChar(r, *p);
}

void HTMLToHotList_StartElement(StructuredStream* s, int element, const int16_t* present,
                                const char* const* values) {
    HTMLToHotList* r = Reader(s);
    switch (element) {
        case HTML_A:
            // The previous link still sits in href and text, so it is stored before this one
            // overwrites them.
            Reader_StoreItem(r);
            if (present && values && present[HTML_A_HREF] && values[HTML_A_HREF]) {
                Str_CopyN(r->href, values[HTML_A_HREF], sizeof r->href - 1);
                URL_Simplify(r->href);
            }
            Reader_ClearText(r);
            r->collecting_item = 1;
            break;
        case HTML_DT:
            Reader_StoreItem(r);
            break;
        case HTML_H3:
            Reader_StoreItem(r);
            r->folder_pending = 0;
            Reader_ClearText(r);
            r->collecting_folder = 1;
            break;
        case HTML_DL:
            // A dl without a titled heading before it opens no folder; its links go into the
            // current one.
            if (!r->folder_pending) {
                Reader_StoreItem(r);
                break;
            }
            // The heading's text is still in the buffer and becomes the folder's key. Depth stops
            // at 15, the last index of a 16-level stack.
            if (r->text_length > 0 && r->depth < HOTLIST_DEPTH - 1 && r->folders[r->depth]) {
                HotlistFolder* parent = r->folders[r->depth];
                HotlistFolder* sub = Hash_New();
                // The table's address is kept in the 32-bit data word, so this cast needs 32-bit
                // pointers.
                if (sub &&
                    Hash_Add(parent, r->text, nullptr, reinterpret_cast<int32_t>(sub)) == 0) {
                    // The back link is made only after the parent has accepted the folder, and
                    // from then on new links go into the sub-folder.
                    Hash_Add(sub, HOTLIST_BACK_LINK, nullptr, reinterpret_cast<int32_t>(parent));
                    r->folders[++r->depth] = sub;
                } else if (sub) {
                    Hash_Delete(sub);  // a title the folder already holds: its entries stay here
                }
            }
            r->folder_pending = 0;
            break;
        default:
            break;
    }
}

void HTMLToHotList_EndElement(StructuredStream* s, int element) {
    HTMLToHotList* r = Reader(s);
    switch (element) {
        case HTML_A: {
            char copy[1025];
            memcpy(copy, r->href, sizeof copy);
            char* trimmed = Str_Trim(copy);
            // Resolves the link against the page's base address. If that yields nothing,
            // item_ready stays 0 and the link is never stored.
            char* url = trimmed && *trimmed ? URL_Parse(trimmed, r->base, URL_PART_ALL) : nullptr;
            if (url) {
                Str_CopyN(r->href, url, sizeof r->href - 1);
                Mem_Free(url);
                r->item_ready = 1;
            }
            r->collecting_item = 0;
            break;
        }
        case HTML_H3:
            // A heading without text leaves the flag down, so the dl after it creates no folder.
            if (r->text_length > 0) r->folder_pending = 1;
            r->collecting_folder = 0;
            break;
        case HTML_DL:
            // The last link belongs to the folder being closed, so it is stored before the depth
            // drops.
            Reader_StoreItem(r);
            if (r->depth > 0) --r->depth;
            break;
        default:
            break;
    }
}

// Tests of the hotlist file: writing and reading back, the Netscape import, the backup and the
// settings that pick the file.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "bookmark/hotfile.h"
#include "tree_fixture.h"

namespace {

// A file of this test's own in the temporary directory, removed at the end.
struct TempFile {
    std::string path;
    explicit TempFile(const char* name) {
        char dir[MAX_PATH];
        GetTempPathA(sizeof dir, dir);
        path = std::string(dir) + "bm" + std::to_string(GetCurrentProcessId()) + "_" + name;
    }
    ~TempFile() { DeleteFileA(path.c_str()); }
    void Write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

struct Read {
    HotItem* root;
    int result;
    int line;
};

Read ReadText(const std::string& text, bool netscape = false) {
    TempFile file("read.htm");
    file.Write(text);
    Read r{NewRoot(), -1, 1};
    FILE* f = fopen(file.path.c_str(), "rb");  // as the DLL opens its files
    r.result = netscape ? HotFile_ReadNetscape(f, r.root, 0, &r.line)
                        : HotFile_ReadPage(f, r.root, 0, &r.line);
    fclose(f);
    return r;
}

// The tree as one text: folders as name[description](children), URLs as title=url.
std::string Dump(const HotItem* folder) {
    std::string out;
    for (HotItem* c = HotTree_First(folder); c; c = HotTree_Next(folder, c)) {
        if (!out.empty()) out += ",";
        if (HotItem_IsFolder(c))
            out += std::string(c->title) + "[" + (c->text ? c->text : "") + "](" + Dump(c) + ")";
        else
            out += std::string(c->title) + "=" + c->text;
    }
    return out;
}

const char kHead[] = "<title>Hotlist</title>\r\n\r\n<h1>Hotlist Page</h1>\r\n";

TEST(HotFile, WritesTheLayoutAndReadsItBackWhole) {
    HotItem* root = NewRoot();
    Url(root, "Top <b> & \"quoted\"", "http://a/?x=1&y=\"2\"");
    HotItem* f = Folder(root, "Folder <1> & co", "two\r\nlines & <more>");
    Url(f, std::string(99, 't').c_str(), std::string(99, 'u').c_str());
    Url(f, std::string(100, 't').c_str(), std::string(100, 'u').c_str());
    Url(f, std::string(130, 't').c_str(), std::string(131, 'u').c_str());
    Folder(f, "no description", "");
    // Eight levels deep: the indent stops at six tabs, the reader finds the true depth.
    HotItem* deep = f;
    for (int d = 2; d <= 8; ++d) deep = Folder(deep, ("level" + std::to_string(d)).c_str());
    Url(deep, "bottom", "http://bottom/");
    Url(root, "last", "http://last/");

    TempFile file("round.htm");
    ASSERT_TRUE(HotFile_SaveTo(file.path.c_str(), root, "Hotlist Page"));
    std::string text = file.Read();
    EXPECT_EQ(text.rfind(kHead, 0), 0u) << text.substr(0, 80);
    EXPECT_NE(text.find("\r\n<a href=\"http://a/?x=1&amp;y=&quot;2&quot;\">Top &lt;b&gt; &amp; "
                        "&quot;quoted&quot;</a><br>\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n<ul><h3>Folder &lt;1&gt; &amp; co</h3>two&#13;&#10;lines &amp; "
                        "&lt;more&gt;\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("\r\n\t\t\t\t\t\t<li><a href=\"http://bottom/\">bottom</a>\r\n"),
              std::string::npos);
    EXPECT_EQ(text.find("\t\t\t\t\t\t\t"), std::string::npos) << "at most six tabs";

    Read back = ReadText(text);
    EXPECT_EQ(back.result, HOTFILE_OK);
    EXPECT_EQ(Dump(back.root), Dump(root));
    EXPECT_EQ(HotTree_Count(back.root), 3);
    HotTree_Delete(back.root, nullptr);
    HotTree_Delete(root, nullptr);
}

TEST(HotFile, FieldsLongerThanTheirDialogsAcceptAreCut) {
    std::string text = std::string(kHead) + "<a href=\"" + std::string(200, 'u') + "\">" +
                       std::string(200, 't') + "</a><br>\r\n<ul><h3>" + std::string(200, 'n') +
                       "</h3>" + std::string(200, 'd') + "\r\n</ul>\r\n";
    Read r = ReadText(text);
    EXPECT_EQ(r.result, HOTFILE_OK);
    HotItem* url = HotTree_First(r.root);
    HotItem* folder = HotTree_Next(r.root, url);
    EXPECT_EQ(strlen(url->text), (size_t)HOT_URL_MAX);
    EXPECT_EQ(strlen(url->title), (size_t)HOT_TITLE_MAX);
    EXPECT_EQ(strlen(folder->title), (size_t)HOT_NAME_MAX);
    EXPECT_EQ(strlen(folder->text), (size_t)HOT_DESC_MAX);
    HotTree_Delete(r.root, nullptr);
}

TEST(HotFile, ReaderCases) {
    struct Case {
        const char* name;
        std::string body;  // after the three head lines
        int result;
        int line;
        const char* tree;
    };
    const Case cases[] = {
        {"empty", "", HOTFILE_OK, 4, ""},
        {"file ends inside a folder", "<ul><h3>F</h3>d\r\n\t<li><a href=\"u\">t</a>\r\n",
         HOTFILE_OK, 6, "F[d](t=u)"},
        {"file ends inside a tag", "<a href=\"u\">t</a><br>\r\n<a href=\"v\">w", HOTFILE_OK, 5,
         "t=u"},
        {"p, br and li are skipped, text between tags too",
         "text <p> <br> <li><a href=\"u\">t</a> more\r\n", HOTFILE_OK, 5, "t=u"},
        {"entries before an error stay", "<a href=\"u\">t</a><br>\r\n<a href=\"v\">w</a>\r\n<x>",
         HOTFILE_SYNTAX, 6, "t=u,w=v"},
        {"upper-case tag", "<A HREF=\"u\">t</A>\r\n", HOTFILE_SYNTAX, 4, ""},
        {"bad character at the very end", "<a href=\"u\">t</b", HOTFILE_SYNTAX, 4, ""},
        {"no line feed after </ul>", "<ul><h3>F</h3>\r\n</ul> \r\n", HOTFILE_SYNTAX, 5, "F[]()"},
        {"a stray </ul> at the top is ignored", "</ul>\r\n<a href=\"u\">t</a>\r\n", HOTFILE_OK, 6,
         "t=u"},
        {"plain text of older files reads as it is",
         "<a href=\"http://h/?a=1&b=2\">R&D; &unknown; &#9999;</a>\r\n", HOTFILE_OK, 5,
         "R&D; &unknown; &#9999;=http://h/?a=1&b=2"},
    };
    for (const Case& c : cases) {
        Read r = ReadText(kHead + c.body);
        EXPECT_EQ(r.result, c.result) << c.name;
        EXPECT_EQ(r.line, c.line) << c.name;
        EXPECT_EQ(Dump(r.root), c.tree) << c.name;
        HotTree_Delete(r.root, nullptr);
    }
}

TEST(HotFile, MemoryRunningOutStopsTheReadWithResultOne) {
    TempFile file("memory.htm");
    file.Write(std::string(kHead) + "<ul><h3>F</h3>\r\n<li><a href=\"u\">t</a>\r\n</ul>\r\n");
    for (int n = 0; n < 6; ++n) {
        HotItem* root = NewRoot();
        FILE* f = fopen(file.path.c_str(), "rt");
        int line = 1;
        HotMem_FailAfter(n);
        int result = HotFile_ReadPage(f, root, 0, &line);
        HotMem_FailAfter(-1);
        fclose(f);
        EXPECT_EQ(result, HOTFILE_NO_MEMORY) << "allocation " << n;
        HotTree_Delete(root, nullptr);
    }
}

// The browser's own hotlist page: links first, then "<h3>" folders in "<dl>" lists.
TEST(HotFile, TheBrowsersOwnPageReadsUpToItsFirstFolder) {
    const std::string page =
        "<title>Hotlist</title>\n\n<h1>Hotlist Page</h1>\n"
        "<a href=\"http://one/\">One &amp; only</a><br>\n"
        "<a href=\"http://two/\">Two</a><br>\n"
        "<h3>Folder</h3>\n"
        "<dl><br>\n"
        "    <dt><a href=\"http://three/\">Three</a><br>\n"
        "</dl><br>\n";
    Read r = ReadText(page);
    EXPECT_EQ(r.result, HOTFILE_SYNTAX);
    EXPECT_EQ(r.line, 6);
    EXPECT_EQ(Dump(r.root), "One & only=http://one/,Two=http://two/");
    HotTree_Delete(r.root, nullptr);
}

TEST(HotFile, AModernBookmarkExportImports) {
    const std::string page =
        "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
        "<!-- This is an automatically generated file.\n"
        "     It will be read and overwritten.\n"
        "     DO NOT EDIT! -->\n"
        "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
        "<TITLE>Bookmarks</TITLE>\n"
        "<H1>Bookmarks Menu</H1>\n"
        "\n"
        "<DL><p>\n"
        "    <DT><A HREF=\"http://first/\" ADD_DATE=\"1700000000\" ICON=\"data:image/png;base64,"
        "iVBORw0KGgo=\">First &amp; <B>bold</B> link</A>\n"
        "    <DD>A description, dropped\n"
        "    <HR>\n"
        "    <DT><H3 ADD_DATE=\"1700000001\" LAST_MODIFIED=\"1700000002\">" +
        std::string(140, 'N') +
        "</H3>\n"
        "    <DL><p>\n"
        "        <DT><A HREF=\"http://inner/\" ADD_DATE=\"1\">Inner</A>\n"
        "        <DT><H3>Empty</H3>\n"
        "        <DL><p>\n"
        "        </DL><p>\n"
        "    </DL><p>\n"
        "    <DT><A HREF=\"http://after/\">After</A>\n"
        "</DL>\n";
    Read r = ReadText(page, true);
    EXPECT_EQ(r.result, HOTFILE_OK);
    EXPECT_EQ(Dump(r.root), "First & bold link=http://first/," + std::string(HOT_NAME_MAX, 'N') +
                                "[](Inner=http://inner/,Empty[]()),After=http://after/");

    // Saved, the Netscape folder has an empty description.
    TempFile file("ns.htm");
    ASSERT_TRUE(HotFile_SaveTo(file.path.c_str(), r.root, "Hotlist Page"));
    EXPECT_NE(file.Read().find("</h3>\r\n\t<li><a href=\"http://inner/\">"), std::string::npos);

    Read bad = ReadText("<DL><p>\n<DT><A HREF=\"u\">t</A>\n<XX>\n", true);
    EXPECT_EQ(bad.result, HOTFILE_SYNTAX);
    EXPECT_EQ(bad.line, 3);
    EXPECT_EQ(Dump(bad.root), "t=u");
    HotTree_Delete(bad.root, nullptr);
    HotTree_Delete(r.root, nullptr);
}

// Folders nested beyond the bound are refused at the line of the first one too deep; below it
// every level reads. Both readers once recursed per folder and ran out of stack at 12,000.
TEST(HotFile, DeepNestingIsRefusedWithoutRunningOutOfStack) {
    auto own = [](int levels) {
        std::string text = kHead;
        for (int i = 0; i < levels; ++i) text += "<ul><h3>F</h3>\r\n";
        text += "<li><a href=\"u\">t</a>\r\n";
        for (int i = 0; i < levels; ++i) text += "</ul>\r\n";
        return text;
    };
    auto netscape = [](int levels) {
        std::string text = "<DL><p>\n";
        for (int i = 0; i < levels; ++i) text += "<DT><H3>F</H3>\n<DL><p>\n";
        text += "<DT><A HREF=\"u\">t</A>\n";
        for (int i = 0; i < levels; ++i) text += "</DL><p>\n";
        return text + "</DL>\n";
    };
    const struct {
        bool netscape;
        int levels;
        int result;
        int line;  // where the read stopped, for a refused file
    } cases[] = {
        {false, HOTFILE_DEPTH_MAX, HOTFILE_OK, 0},
        {false, HOTFILE_DEPTH_MAX + 1, HOTFILE_TOO_DEEP, 4 + HOTFILE_DEPTH_MAX},
        {false, 12000, HOTFILE_TOO_DEEP, 4 + HOTFILE_DEPTH_MAX},
        {true, HOTFILE_DEPTH_MAX, HOTFILE_OK, 0},
        {true, 12000, HOTFILE_TOO_DEEP, 2 + 2 * HOTFILE_DEPTH_MAX},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.netscape ? "netscape " : "own ") + std::to_string(c.levels));
        Read r = ReadText(c.netscape ? netscape(c.levels) : own(c.levels), c.netscape);
        EXPECT_EQ(r.result, c.result);
        int depth = 0;
        const HotItem* f = r.root;
        while (HotTree_First(f) && HotItem_IsFolder(HotTree_First(f))) {
            f = HotTree_First(f);
            ++depth;
        }
        if (c.result == HOTFILE_OK) {
            EXPECT_EQ(depth, c.levels);
            EXPECT_EQ(Dump(f), "t=u");
        } else {
            EXPECT_EQ(r.line, c.line);
            EXPECT_EQ(depth, HOTFILE_DEPTH_MAX);
        }
        HotTree_Delete(r.root, nullptr);
    }
}

// A title holding Ctrl-Z (or any control byte) is written as a reference and read back, and the
// entries after it are read too: a raw Ctrl-Z used to end the file for the text-mode reader.
TEST(HotFile, ControlBytesInTitlesReadBackWithWhatFollows) {
    TempFile list("ctrlz.htm"), backup("ctrlz.bak");
    HotItem* root = NewRoot();
    Url(root, "Stop\x1ahere\tand\x01", "http://a/\x1a");
    HotItem* f = Folder(root, "F\x1a", "d\x1a");
    Url(f, "inner", "http://inner/");
    Url(root, "after", "http://after/");
    ASSERT_TRUE(HotFile_SaveTo(list.path.c_str(), root, "Hotlist Page"));
    std::string text = list.Read();
    EXPECT_EQ(text.find('\x1a'), std::string::npos);
    EXPECT_NE(text.find(">Stop&#26;here&#9;and&#1;</a>"), std::string::npos) << text;

    HotFileSettings s{list.path, false, ""};
    HotItem* back = NewRoot();
    HotFileLoad load = HotFile_LoadInto(back, s);
    EXPECT_EQ(load.result, HOTFILE_OK);
    EXPECT_EQ(Dump(back), Dump(root));
    EXPECT_EQ(HotTree_Count(back), 3);
    EXPECT_EQ(backup.Read(), text);
    HotTree_Delete(back, nullptr);
    HotTree_Delete(root, nullptr);
}

TEST(HotFile, AutoloadValuesAndBackupNames) {
    const struct {
        const char* value;
        bool wanted;
    } autoload[] = {{"Yes", true}, {"YES", true}, {"yes", true}, {"yesterday", true},
                    {"y", false},  {"no", false}, {"", false},   {"ye", false}};
    for (const auto& a : autoload) EXPECT_EQ(HotFile_AutoloadWanted(a.value), a.wanted) << a.value;

    const struct {
        const char* path;
        const char* backup;
    } backups[] = {{"c:\\windows\\nhotlist.htm", "c:\\windows\\nhotlist.bak"},
                   {"c:\\list.txt", "c:\\list.bak"},
                   {"c:\\my.bak", ""},  // its own backup would clobber it
                   {"c:\\my.BAK", ""},
                   {"abc", "bak"},
                   {"ab", ""},
                   {"", ""}};
    for (const auto& b : backups) EXPECT_EQ(HotFile_BackupPath(b.path), b.backup) << b.path;
}

TEST(HotFile, OnlyAFileThatReadBecomesTheBackup) {
    TempFile list("list.htm"), backup("list.bak"), page("page.htm");
    HotFileSettings s{list.path, true, page.path};

    // Missing file: the browser's page is read instead, when autoload allows.
    page.Write(std::string(kHead) + "<a href=\"p\">page</a>\r\n");
    HotItem* root = NewRoot();
    HotFileLoad load = HotFile_LoadInto(root, s);
    EXPECT_TRUE(load.opened);
    EXPECT_EQ(load.read_path, page.path);
    EXPECT_EQ(Dump(root), "page=p");
    HotTree_Delete(root, nullptr);
    DeleteFileA(backup.path.c_str());
    s.autoload = false;
    root = NewRoot();
    EXPECT_FALSE(HotFile_LoadInto(root, s).opened);
    EXPECT_EQ(Dump(root), "");
    HotTree_Delete(root, nullptr);

    // A good file is copied to the backup.
    const std::string good = std::string(kHead) + "<a href=\"u\">good</a>\r\n";
    list.Write(good);
    root = NewRoot();
    load = HotFile_LoadInto(root, s);
    EXPECT_EQ(load.result, HOTFILE_OK);
    EXPECT_FALSE(load.hotlist_unread);
    EXPECT_EQ(backup.Read(), good);
    HotTree_Delete(root, nullptr);

    // A broken one is not, and is marked so that no save replaces it.
    list.Write(std::string(kHead) + "<a href=\"u\">t</a>\r\n<oops>\r\n");
    root = NewRoot();
    load = HotFile_LoadInto(root, s);
    EXPECT_EQ(load.result, HOTFILE_SYNTAX);
    EXPECT_EQ(load.line, 5);
    EXPECT_TRUE(load.hotlist_unread);
    EXPECT_EQ(backup.Read(), good) << "the last good copy survives";
    HotTree_Delete(root, nullptr);
}

TEST(HotFile, AFailedSaveLeavesTheOldFile) {
    TempFile list("keep.htm");
    list.Write("old");
    HotItem* root = NewRoot();
    Url(root, "t", "u");
    // The new file cannot be made where a directory of its name stands.
    std::string blocker = list.path + ".new";
    ASSERT_TRUE(CreateDirectoryA(blocker.c_str(), nullptr));
    EXPECT_FALSE(HotFile_SaveTo(list.path.c_str(), root, "Hotlist Page"));
    RemoveDirectoryA(blocker.c_str());
    EXPECT_EQ(list.Read(), "old");
    EXPECT_TRUE(HotFile_SaveTo(list.path.c_str(), root, "Hotlist Page"));
    EXPECT_NE(list.Read().find("<a href=\"u\">t</a><br>"), std::string::npos);
    EXPECT_EQ(GetFileAttributesA(blocker.c_str()), INVALID_FILE_ATTRIBUTES);
    HotTree_Delete(root, nullptr);
}

}  // namespace

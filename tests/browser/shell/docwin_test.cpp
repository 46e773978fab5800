// Tests of the document window and its commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "browser/core/err.h"
#include "browser/core/nav.h"
#include "browser/html/element.h"
#include "browser/shell/browser_window_fixture.h"
#include "browser/shell/commands.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/finddlg.h"
#include "platform/syscalls/syscalls.h"
#include "support/files.h"
#include "support/shell/startup_recorder.h"
#include "support/view_doubles.h"

namespace {

using DocWindowTest = BrowserWindowTest;

// Each case puts the window at a known position, sends one scroll code and checks both the stored
// position and the bar. Positions are in page units, while the bar holds the position divided by
// v_scale, because a page this long does not fit the bar's own range.
TEST_F(DocWindowTest, ScrollingByLinePageThumbAndEndsStaysWithinTheLimits) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, 3000, 200000);
    const Document& d = doc_;
    ASSERT_GT(d.v_scale, 1);  // a page longer than the bar's 16-bit range
    ASSERT_GT(d.v_limit, 0);
    RECT client;
    GetClientRect(w->doc_window, &client);
    // A line step is an eighth of the window's height and a page step is the rest, so one line of
    // the old view stays visible. With a client height of 479, a line is 60 and a page is 420, and
    // a page up from 425 stops at 5.
    const int32_t line = (client.bottom + 1) / 8, page = client.bottom + 1 - line;
    const int32_t max = d.v_limit;
    struct Case {
        int32_t from;
        UINT msg;
        int code;
        int thumb;
        int32_t to;
    } cases[] = {
        {0, GDOC_VSCROLL, SB_LINEDOWN, 0, line},
        {line, WM_VSCROLL, SB_LINEUP, 0, 0},
        {0, WM_VSCROLL, SB_LINEUP, 0, 0},  // below 0 stops at 0
        {0, GDOC_VSCROLL, SB_PAGEDOWN, 0, page},
        {page + 5, WM_VSCROLL, SB_PAGEUP, 0, 5},
        {10, WM_VSCROLL, SB_PAGEUP, 0, 0},
        {0, WM_VSCROLL, SB_THUMBTRACK, 1000, 1000 * d.v_scale},
        {0, WM_VSCROLL, SB_THUMBPOSITION, 32767, max},  // past the end stops at the end
        {500, GDOC_VSCROLL, SB_BOTTOM, 0, max},
        {max, WM_VSCROLL, SB_LINEDOWN, 0, max},
        {max, GDOC_VSCROLL, SB_TOP, 0, 0},
        {77, WM_VSCROLL, SB_ENDSCROLL, 0, 77},  // other codes change nothing
    };
    // The position is set afresh for each case, so no case depends on where the one before it
    // ended.
    for (const Case& c : cases) {
        w->v_pos = c.from;
        // The bar has to match the starting position, because a code that moves nothing, such as
        // SB_ENDSCROLL, leaves the bar as it was and the check below still compares it.
        SetScrollPos(w->doc_window, SB_VERT, c.from / d.v_scale, FALSE);
        // The system's message packs the code in the low word and the thumb in the high word,
        // whereas GDOC_VSCROLL takes the bare code. The thumb thus has only 16 bits, and the
        // window multiplies it by v_scale: with a scale of 7, thumb 1000 means position 7000.
        const WPARAM wp = c.msg == WM_VSCROLL ? MAKEWPARAM(c.code, c.thumb) : (WPARAM)c.code;
        SendMessageA(w->doc_window, c.msg, wp, 0);
        EXPECT_EQ(w->v_pos, c.to) << "from " << c.from << " code " << c.code;
        EXPECT_EQ(GetScrollPos(w->doc_window, SB_VERT), c.to / d.v_scale)
            << "from " << c.from << " code " << c.code;
    }

    // Across, the thumb is the origin itself.
    ASSERT_GT(d.h_limit, 0);
    // The step across follows the same rule as the step down: a client width of 639 gives (639 +
    // 1) / 8 = 80.
    const int32_t across = (client.right + 1) / 8;
    w->h_pos = 0;
    SendMessageA(w->doc_window, GDOC_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(w->h_pos, across);
    // No scale is applied here, so 321 must come back unchanged in both the position and the bar.
    SendMessageA(w->doc_window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 321), 0);
    EXPECT_EQ(w->h_pos, 321);
    EXPECT_EQ(GetScrollPos(w->doc_window, SB_HORZ), 321);
    SendMessageA(w->doc_window, GDOC_HSCROLL, SB_LINELEFT, 0);
    SendMessageA(w->doc_window, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    EXPECT_EQ(w->h_pos, d.h_limit);
    // One more step from the right end must not pass h_limit.
    SendMessageA(w->doc_window, GDOC_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(w->h_pos, d.h_limit);

    // Scrolling to a point clamps each coordinate.
    GDOC_ScrollTo(w->doc_window, -50, max + 1000);
    // The two coordinates are clamped independently: -50 rises to 0 while the one that is 1000 too
    // large falls to the limit.
    EXPECT_EQ(w->h_pos, 0);
    EXPECT_EQ(w->v_pos, max);
    EXPECT_EQ(GetScrollPos(w->doc_window, SB_VERT), max / d.v_scale);
}

// Bars that lag an arriving page's layout are brought up to date before the user's scroll, so
// the position lands on a bar with the whole layout's range.
TEST_F(DocWindowTest, ScrollingDrawsBarsThatWaitFirst) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, 300, 2000);
    // The destructor restores the usual interval even when a failed ASSERT leaves the test early.
    // Without it, later tests would run with bars that hardly ever update.
    struct Interval {
        ~Interval() { Scroll_SetBarInterval(SCROLL_BAR_INTERVAL); }
    } interval;
    // With an interval this long no bar update falls due during the test, so each throttled update
    // below has to be put off.
    Scroll_SetBarInterval(0x7fffffff);
    struct {
        int32_t height;
        UINT msg;
        int code;
    } cases[] = {
        {200000, WM_VSCROLL, SB_BOTTOM},
        {300000, GDOC_VSCROLL, SB_PAGEDOWN},
        {400000, 0, 0},  // GDOC_ScrollTo
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        w->v_pos = 0;
        // Only the document's height grows here; the bar still has the range of the shorter layout
        // until the pending update is carried out.
        doc_.height = c.height;
        Scroll_UpdateBarsThrottled(w);
        // This precondition matters: if the update had not been put off, the scroll below would
        // have nothing to catch up on and the case would prove nothing.
        ASSERT_EQ(w->bars_pending, 1);
        if (c.msg) {
            const WPARAM wp = c.msg == WM_VSCROLL ? MAKEWPARAM(c.code, 0) : (WPARAM)c.code;
            SendMessageA(w->doc_window, c.msg, wp, 0);
        } else {
            // The limit is read before the call, and the check after the loop compares the
            // position with the limit as it stands afterwards. The two agree only if catching up
            // the bars does not change the limit.
            GDOC_ScrollTo(w->doc_window, 0, doc_.v_limit);
        }
        EXPECT_EQ(w->bars_pending, 0);
        EXPECT_GT(w->v_pos, 0);
        // The scale is read after the scroll, since catching up the bars may change it along with
        // the range.
        EXPECT_EQ(GetScrollPos(w->doc_window, SB_VERT), w->v_pos / doc_.v_scale);
    }
    // This looks at the last case only, where the window was scrolled to the very end.
    EXPECT_EQ(w->v_pos, doc_.v_limit);
}

// The window is opened without ShowPage, so there is no layout to take limits or a scale from.
// Messages from the bar, the window's own messages and the direct call must all leave the position
// alone.
TEST_F(DocWindowTest, WithoutADocumentScrollMessagesAreIgnored) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    w->v_pos = w->h_pos = 0;
    SendMessageA(w->doc_window, GDOC_VSCROLL, SB_PAGEDOWN, 0);
    SendMessageA(w->doc_window, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), 0);
    GDOC_ScrollTo(w->doc_window, 100, 100);
    EXPECT_EQ(w->v_pos, 0);
    EXPECT_EQ(w->h_pos, 0);
    UpdateWindow(w->doc_window);  // paints the background only
}

// The window sets the items' states when it receives WM_INITMENU, from the document, the stored
// search text and the progress level. Each step changes one of these, sends the message again and
// reads the menu back.
TEST_F(DocWindowTest, MenuItemsAreGreyedByDocumentAndBusyLevel) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    HMENU menu = CreatePopupMenu();
    const int ids[] = {CMD_SAVE_AS,     CMD_PRINT, CMD_FIND,        CMD_FIND_AGAIN, CMD_SELECT_ALL,
                       CMD_VIEW_SOURCE, CMD_HOME,  CMD_ADD_CURRENT, CMD_RELOAD,     CMD_OPEN_URL,
                       CMD_OPEN_LOCAL,  CMD_HELP,  CMD_CLOSE,       CMD_NEW_WINDOW, CMD_EXIT,
                       CMD_LOAD_IMAGES, CMD_BACK};
    for (int id : ids) AppendMenuA(menu, MF_STRING, id, "item");
    // For an id that is not in the menu GetMenuState returns -1, which has both grey bits set.
    // Such an id would pass as greyed, so every id asked about below must also stand in the list
    // above.
    auto enabled = [&](int id) {
        return !(GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    };
    // The level has to be set before the message, because the states are worked out while
    // WM_INITMENU is handled and are not refreshed afterwards.
    auto init = [&](int level) {
        doubles::progress_level = level;
        SendMessageA(w->doc_window, WM_INITMENU, (WPARAM)menu, 0);
    };

    init(0);  // no document
    for (int id : {CMD_SAVE_AS, CMD_PRINT, CMD_FIND, CMD_SELECT_ALL, CMD_VIEW_SOURCE, CMD_HOME,
                   CMD_ADD_CURRENT, CMD_RELOAD, CMD_LOAD_IMAGES, CMD_BACK})
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : {CMD_OPEN_URL, CMD_OPEN_LOCAL, CMD_HELP, CMD_CLOSE, CMD_NEW_WINDOW, CMD_EXIT})
        EXPECT_TRUE(enabled(id)) << id;

    ShowPage(w, 100, 100);
    // A source buffer without any text in it is enough for View Source to be enabled.
    doc_.source = ByteBuf_New();
    // Load Images depends on images that still wait to be loaded, so one is declared pending.
    doc_.images_pending = 1;
    init(1);
    for (int id : {CMD_SAVE_AS, CMD_PRINT, CMD_FIND, CMD_SELECT_ALL, CMD_VIEW_SOURCE, CMD_HOME,
                   CMD_RELOAD, CMD_OPEN_URL, CMD_LOAD_IMAGES})
        EXPECT_TRUE(enabled(id)) << id;
    EXPECT_FALSE(enabled(CMD_FIND_AGAIN));  // nothing searched yet
    strcpy(w->find_text, "word");
    // Storing a search text does not touch the menu by itself; the item changes only at the next
    // WM_INITMENU.
    init(1);
    EXPECT_TRUE(enabled(CMD_FIND_AGAIN));

    init(2);  // laid out, images still loading
    for (int id : {CMD_SAVE_AS, CMD_PRINT, CMD_FIND, CMD_FIND_AGAIN, CMD_SELECT_ALL,
                   CMD_VIEW_SOURCE, CMD_OPEN_URL, CMD_OPEN_LOCAL, CMD_HELP, CMD_LOAD_IMAGES})
        EXPECT_FALSE(enabled(id)) << id;
    for (int id : {CMD_HOME, CMD_ADD_CURRENT, CMD_RELOAD, CMD_CLOSE})
        EXPECT_TRUE(enabled(id)) << id;

    doc_.flags |= DOCF_SOURCE;  // a source view cannot be reloaded
    init(2);
    // Reload was enabled at this same level a moment ago, so the flag alone accounts for the
    // change.
    EXPECT_FALSE(enabled(CMD_RELOAD));

    // At this level the commands that would replace or record the page are greyed too, but the
    // user can still close the window, open another or leave the program.
    init(3);
    for (int id : {CMD_HOME, CMD_ADD_CURRENT, CMD_RELOAD}) EXPECT_FALSE(enabled(id)) << id;
    for (int id : {CMD_CLOSE, CMD_NEW_WINDOW, CMD_EXIT}) EXPECT_TRUE(enabled(id)) << id;
    // The menu was never attached to a window, so no window destroys it along with itself.
    DestroyMenu(menu);
}

// Binary mode keeps \r\n pairs as they are, and appending by count keeps zero bytes. A missing
// file gives an empty string just as an empty file does, so tests that need a file to be absent
// ask for its attributes instead.
std::string ReadAll(const std::string& path) {
    std::string out;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buffer[256];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) out.append(buffer, n);
        fclose(f);
    }
    return out;
}

// Saving returns 1 on success. On failure it returns 0 and reports one error, so the error list
// grows by one with each failed attempt below.
TEST_F(DocWindowTest, SaveAsWritesThePageSourceByteForByte) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, 100, 100);
    char dir[MAX_PATH];
    // The path that GetTempPathA returns ends with a backslash, so file names can be appended
    // directly.
    GetTempPathA(sizeof dir, dir);
    const std::string path = std::string(dir) + "docwin_saveas.htm";

    doc_.source = ByteBuf_New();
    const std::string source("<p>one\r\ntwo\0three\r\n\r\nend", 26);
    ASSERT_EQ(ByteBuf_AddBytes(doc_.source, source.data(), (int32_t)source.size()), 0);
    ASSERT_EQ(GDOC_SaveDocument(w, path.c_str(), 1, 3), 1);
    EXPECT_EQ(ReadAll(path), source);
    EXPECT_TRUE(doubles::errors.empty());
    // The file must be gone before the last save below, whose check is that no file exists at this
    // same path.
    remove(path.c_str());

    // A folder that does not exist, and a page without source text.
    const std::string bad = std::string(dir) + "no such folder\\page.htm";
    EXPECT_EQ(GDOC_SaveDocument(w, bad.c_str(), 1, 3), 0);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, IDS_UNABLE_TO_SAVE);
    // The report carries the full path as its first argument, so the message can name the file.
    EXPECT_EQ(doubles::errors[0].first, bad);
    ByteBuf_Clear(doc_.source);
    EXPECT_EQ(GDOC_SaveDocument(w, path.c_str(), 1, 3), 0);
    ASSERT_EQ(doubles::errors.size(), 2u);
    EXPECT_EQ(doubles::errors[1].message, IDS_NO_SOURCE);
    // A refused save must not even create an empty file.
    EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Select All follows the next links rather than the array's order. The start is the first element
// at offset 0, and the end offset is one past the last character: 9 characters have offsets 0 to
// 8, so the end is 9.
TEST_F(DocWindowTest, SelectAllRunsFromTheFirstElementPastTheLastTextCharacter) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    ShowPage(w, 100, 100);
    Element elements[3] = {};
    elements[0].next = 2;  // the chain skips element 1
    elements[2].next = -1;
    elements[2].kind = 1;
    elements[2].text_length = 9;
    // Element 1 also ends a chain, so code that walked the array by index would meet a plausible
    // but wrong end.
    elements[1].next = -1;
    // The document only borrows this local array. The checks that follow are EXPECTs, which do not
    // leave the test, so the lines that detach the array are reached even when one of them fails.
    doc_.elements = elements;
    doc_.element_count = 3;
    SendMessageA(w->doc_window, WM_COMMAND, CMD_SELECT_ALL, 0);
    EXPECT_EQ(doc_.sel_start_element, 0);
    EXPECT_EQ(doc_.sel_start_offset, 0);
    EXPECT_EQ(doc_.sel_end_element, 2);
    EXPECT_EQ(doc_.sel_end_offset, 9);
    EXPECT_EQ(doc_.selection_set, 1);
    // The array goes out of scope with this test, so the document must let go of it before the
    // fixture is torn down.
    doc_.elements = nullptr;
    doc_.element_count = 0;
}

TEST_F(DocWindowTest, UnknownCommandsAreReportedAsNotImplemented) {
    WindowContext* w = Open();
    ASSERT_NE(w, nullptr);
    // The command's number takes the place of the window type in the general message for missing
    // functions, hence '777' in the expected text.
    SendMessageA(w->doc_window, WM_COMMAND, 777, 0);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].text,
              "ERROR 0x00000000 - Function 'GDOC_OnCommand' is not implemented for window type "
              "'777'.");
    SendMessageA(w->doc_window, WM_COMMAND, 9000, 0);  // a form control's notification
    // The count is still 1, so the second message added no report.
    EXPECT_EQ(doubles::errors.size(), 1u);
}

// Without a URL the new window tries the home page first and then the start page. The URL bar's
// record shows both attempts in order, and the result is 0 because the second one worked. A URL
// given by the caller gets no such second chance.
TEST_F(DocWindowTest, NewWindowFallsBackFromTheHomePageToTheStartPage) {
    // A home page that is only a fragment cannot load into a window that shows nothing.
    strcpy(Prefs.home_page, "#top:/");
    viewdoubles::url_bar.clear();
    const int result = GDOC_OpenURLInNewWindow(nullptr, nullptr, 0, 0, nullptr);
    // A new window is put at the head of the list, which is how the test finds it.
    WindowContext* made = App.window_list;
    ASSERT_NE(made, nullptr);
    // The window was not made by Open, so it is added to the fixture's windows by hand.
    windows_.push_back(made);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(IsWindow(made->frame));
    // The failed home page alone must not cause the window to be closed.
    EXPECT_TRUE(windowrecorder::plan_closed.empty());
    char start[NAV_URL_MAX + 1];
    Prefs_GetStartPageURL(start);
    ASSERT_EQ(viewdoubles::url_bar.size(), 2u);
    EXPECT_EQ(viewdoubles::url_bar[0], "#top:/");
    EXPECT_EQ(viewdoubles::url_bar[1], start);
    EXPECT_NE(viewdoubles::url_bar[1].find("initial.htm"), std::string::npos);

    // A URL that cannot be loaded closes the new window again.
    const int failed = GDOC_OpenURLInNewWindow("#nowhere", nullptr, 0, 0, nullptr);
    WindowContext* second = App.window_list;
    // The failed window is still at the head of the list after the call returns. Closing it has
    // only been planned by then, as the record below shows.
    ASSERT_NE(second, made);
    windows_.push_back(second);
    EXPECT_LT(failed, 0);
    ASSERT_EQ(windowrecorder::plan_closed.size(), 1u);
    EXPECT_EQ(windowrecorder::plan_closed[0], second);
}

// ---- Save As, Copy and Find through the document window's commands.

struct SaveDialogCall {
    HWND owner;
    std::string filter;
};
std::vector<SaveDialogCall> g_saveCalls;
std::string g_savePath;  // empty: cancelled
// The index counts from 1, as the dialog's own does. SetUp does not reset it, so a test that
// changes it has to put back 1.
DWORD g_saveFilter = 1;

// Takes the place of the system's Save As dialog. It records what the program asked for, then
// answers with the path and filter the test has set, so no dialog appears and the command runs
// straight through.
BOOL WINAPI FakeSave(OPENFILENAMEA* ofn) {
    SaveDialogCall c{ofn->hwndOwner, ""};
    // The filter is a row of zero-terminated strings ended by an empty one. Each is copied with a
    // bar after it, so "HTML (*.htm)", "*.htm" becomes "HTML (*.htm)|*.htm|" and can be compared
    // as one string.
    for (const char* p = ofn->lpstrFilter; p && *p; p += strlen(p) + 1)
        c.filter += std::string(p) + "|";
    g_saveCalls.push_back(c);
    // The call is recorded before this, so a cancelled dialog still counts as shown.
    if (g_savePath.empty()) return FALSE;
    strcpy(ofn->lpstrFile, g_savePath.c_str());
    // The offset points at the file name behind the last backslash: in C:\T\a.txt that backslash
    // is at 4, so the offset is 5.
    ofn->nFileOffset = (WORD)(g_savePath.rfind('\\') + 1);
    ofn->nFilterIndex = g_saveFilter;
    return TRUE;
}

// Adds a small page built by hand to the open window, so Save As and Copy have text whose exact
// result is known. The text lies in the document's pool and the elements refer to it by offset and
// length.
class DocCommandsTest : public BrowserWindowTest {
  protected:
    void SetUp() override {
        BrowserWindowTest::SetUp();
        g_saveCalls.clear();
        g_savePath.clear();
        Sys.GetSaveFileNameA = FakeSave;
        w_ = Open();
        ASSERT_NE(w_, nullptr);
        ShowPage(w_, 100, 100);
        // "one", a break, "two".
        ASSERT_EQ(Pool_Init(&doc_.pool, nullptr), 0);
        // The pool holds no separator between the words. The line break in saved or copied text
        // can therefore come only from the break element.
        doc_.pool.methods->append(&doc_.pool, "onetwo", 6);
        elements_[0].kind = ELE_TEXT;
        elements_[0].text_length = 3;
        elements_[0].next = 1;
        elements_[1].kind = ELE_BREAK;
        elements_[1].next = 2;
        elements_[2].kind = ELE_TEXT;
        elements_[2].text_offset = 3;
        elements_[2].text_length = 3;
        elements_[2].next = -1;
        doc_.elements = elements_;
        doc_.element_count = 3;
    }
    // Borrowed memory is detached and the pool freed before the base class takes the window down,
    // so it never meets pointers into this fixture.
    void TearDown() override {
        Sys.GetSaveFileNameA = Sys_Defaults().GetSaveFileNameA;
        doc_.elements = nullptr;
        doc_.element_count = 0;
        Pool_Free(&doc_.pool);
        // A test stopped by a failed ASSERT can leave its dialog open, and that must not reach the
        // next test.
        if (App.active_dialog && IsWindow(App.active_dialog)) DestroyWindow(App.active_dialog);
        App.active_dialog = nullptr;
        BrowserWindowTest::TearDown();
    }
    // SendMessageA returns only after the window has handled the command, so results can be
    // checked on the next line.
    void Command(int id) { SendMessageA(w_->doc_window, WM_COMMAND, id, 0); }
    static std::string Clipboard() {
        std::string out = "(none)";
        if (!OpenClipboard(nullptr)) return "(not opened)";
        // The handle stays the clipboard's property, so the text is copied out while it is locked
        // and the memory is not freed.
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            if (const char* p = static_cast<const char*>(GlobalLock(h))) out = p;
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    static void SetClipboard(const char* text) {
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        // The clipboard requires movable memory. Once SetClipboardData has succeeded the system
        // owns it, which is why nothing frees it here.
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, strlen(text) + 1);
        strcpy(static_cast<char*>(GlobalLock(h)), text);
        GlobalUnlock(h);
        SetClipboardData(CF_TEXT, h);
        CloseClipboard();
    }
    WindowContext* w_ = nullptr;
    Element elements_[3] = {};
};

TEST_F(DocCommandsTest, SaveAsWritesTheSourceOrThePlainTextByTheChosenFilter) {
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    g_savePath = std::string(dir) + "docwin_saveas_cmd.txt";
    // A file left by an earlier run could otherwise be read back as if this command had written
    // it.
    remove(g_savePath.c_str());

    // Without source only plain text is offered, and the rendering is written.
    Command(CMD_SAVE_AS);
    ASSERT_EQ(g_saveCalls.size(), 1u);
    EXPECT_EQ(g_saveCalls[0].owner, w_->frame);
    // Here index 1 means plain text, because it is the only entry. Once there is source, HTML
    // comes first and the same index 1 means the source, so the meaning of an index depends on
    // which list was offered.
    EXPECT_EQ(g_saveCalls[0].filter, "Plain Text (*.txt)|*.txt|");
    EXPECT_EQ(ReadAll(g_savePath), "one\r\ntwo");

    // With source: filter 1 writes it byte for byte, filter 2 the plain text.
    doc_.source = ByteBuf_New();
    // The length is given because the text has a zero byte inside; 15 covers 14 characters and the
    // literal's closing zero, and both zeros must reach the file. The doubled \r would expose a
    // writer that tidies line ends.
    const std::string source("<p>one\r\r\ntwo\0x", 15);
    ASSERT_EQ(ByteBuf_AddBytes(doc_.source, source.data(), (int32_t)source.size()), 0);
    Command(CMD_SAVE_AS);
    ASSERT_EQ(g_saveCalls.size(), 2u);
    EXPECT_EQ(g_saveCalls[1].filter, "HTML (*.htm)|*.htm|Plain Text (*.txt)|*.txt|");
    EXPECT_EQ(ReadAll(g_savePath), source);
    g_saveFilter = 2;
    Command(CMD_SAVE_AS);
    EXPECT_EQ(ReadAll(g_savePath), "one\r\ntwo");
    EXPECT_TRUE(doubles::errors.empty());

    // Cancelled: nothing is written.
    remove(g_savePath.c_str());
    // Clearing the path is what makes the fake dialog cancel, so the name is kept aside for the
    // check.
    const std::string chosen = g_savePath;
    g_savePath.clear();
    Command(CMD_SAVE_AS);
    EXPECT_EQ(GetFileAttributesA(chosen.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(doubles::errors.empty());
    // The filter is a global that outlives this test, so it goes back to its starting value.
    g_saveFilter = 1;
}

// The end offset is exclusive. From offset 1 of "one" to offset 2 of "two" the copy takes "ne",
// the break as \r\n, and "tw".
TEST_F(DocCommandsTest, CopyPutsTheSelectionOrTheFieldsSelectionOnTheClipboard) {
    doc_.sel_start_element = 0;
    doc_.sel_start_offset = 1;
    doc_.sel_end_element = 2;
    doc_.sel_end_offset = 2;
    SetClipboard("before");
    Command(CMD_COPY);
    EXPECT_EQ(Clipboard(), "ne\r\ntw");
    EXPECT_TRUE(doubles::errors.empty());

    // Select All copies the whole text, its last character too.
    Command(CMD_SELECT_ALL);
    Command(CMD_COPY);
    EXPECT_EQ(Clipboard(), "one\r\ntwo");

    // Nothing selected: reported, and the clipboard keeps what it had.
    SetClipboard("before");
    // An element index of -1 means no selection, whatever the offsets still say.
    doc_.sel_start_element = doc_.sel_end_element = -1;
    Command(CMD_COPY);
    ASSERT_EQ(doubles::errors.size(), 1u);
    EXPECT_EQ(doubles::errors[0].message, IDS_CANNOT_COPY);
    EXPECT_EQ(Clipboard(), "before");

    // A focused text field copies its own selection.
    doc_.sel_start_element = 0;
    // The page has a selection again as well, so finding only the field's text shows that the
    // focused field goes first.
    doc_.sel_end_element = 2;
    HWND field = CreateWindowA("EDIT", "form field", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20,
                               w_->frame, nullptr, nullptr, nullptr);
    ASSERT_NE(field, nullptr);
    SetFocus(field);
    ASSERT_EQ(GetFocus(), field);
    // The end is exclusive here too: positions 5 to 9 of "form field" hold "field".
    SendMessageA(field, EM_SETSEL, 5, 10);
    Command(CMD_COPY);
    EXPECT_EQ(Clipboard(), "field");
    DestroyWindow(field);
}

// An empty or null title is replaced by the URL. Without a URL nothing is handed over, even if
// there is a title.
TEST_F(DocCommandsTest, AddCurrentHandsTheTitleOrElseTheUrlToTheHotlist) {
    struct Case {
        const char *title, *url;
        bool called;
        const char* sent_title;
    } cases[] = {
        {"A page", "http://h/a", true, "A page"},
        {"", "http://h/b", true, "http://h/b"},
        {nullptr, "http://h/c", true, "http://h/c"},
        {"No URL", "", false, ""},
        {"No URL", nullptr, false, ""},
    };
    for (const Case& c : cases) {
        startuprecorder::hotadd.clear();
        // The document's fields are not const, but these point at string literals and must not be
        // written through.
        doc_.title = const_cast<char*>(c.title);
        doc_.url = const_cast<char*>(c.url);
        Command(CMD_ADD_CURRENT);
        ASSERT_EQ(startuprecorder::hotadd.size(), c.called ? 1u : 0u) << c.url;
        // Without a call there is no record to look into.
        if (!c.called) continue;
        EXPECT_EQ(startuprecorder::hotadd[0].show, SW_SHOW);
        EXPECT_EQ(startuprecorder::hotadd[0].title, c.sent_title);
        EXPECT_EQ(startuprecorder::hotadd[0].url, c.url);
    }
    // The literals are detached so that the fixture's teardown finds no borrowed strings in the
    // document.
    doc_.title = doc_.url = nullptr;
}

TEST_F(DocCommandsTest, FindOpensTheFindDialogOverTheDocumentWindow) {
    strcpy(w_->find_text, "two");
    Command(CMD_FIND);
    HWND dlg = App.active_dialog;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(GetWindow(dlg, GW_OWNER), w_->frame);  // the document window's top-level owner
    char text[64];
    GetDlgItemTextA(dlg, IDC_FIND_TEXT, text, sizeof text);
    EXPECT_STREQ(text, "two");
    SendMessageA(dlg, WM_COMMAND, IDCANCEL, 0);
    // Messages posted by the cancel are dispatched first, so the check sees the dialog's final
    // state.
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    EXPECT_FALSE(IsWindow(dlg));
}

}  // namespace

// Documents, views and frames: the single-document template, files through CArchive, command
// routing, control-bar layout, idle updates, prompts, recent files and modal idle time.
#include <gtest/gtest.h>

#include <shlobj.h>

#include "dialog_template.h"
#include "docview_fixture.h"
#include "support/files.h"

namespace {

// Runs a program's commands on a real frame, document and view and checks the files, window
// positions, bar texts, menus and log entries that result. The fixture gives each test a new
// application with one template; NewDocument performs File New, and the other objects are reached
// from the frame it returns. Commands are sent to the frame as window messages or called on the
// application, while prompts and message boxes are answered from values set beforehand. The frame
// is destroyed with the application at the end of the test, so nothing obtained from it may be
// kept longer. The dialog colour test at the end needs no frame and makes its own application.
class DocViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        g_log.clear();
        // Has to come before File New, which makes its objects from the registered template.
        app.AddTestTemplate();
    }
    // File New: the frame, document and view the template makes.
    TestFrame* NewDocument() {
        app.OnFileNew();
        // The cast gives null when no frame was made or it has another class.
        return dynamic_cast<TestFrame*>(app.m_pMainWnd);
    }
    TestDoc* Doc(CFrameWnd* frame) { return dynamic_cast<TestDoc*>(frame->GetActiveDocument()); }
    CString Caption(CWnd* wnd) {
        CString s;
        wnd->GetWindowText(s);
        return s;
    }
    // The rectangle of a child in its frame's client coordinates.
    CRect ChildRect(CWnd* frame, CWnd* child) {
        // Both window rectangles and layout results must be in one system, so the screen
        // coordinates are converted to the frame's client area.
        CRect rc;
        child->GetWindowRect(&rc);
        frame->ScreenToClient(&rc);
        return rc;
    }
    DocApp app;
};

TEST_F(DocViewTest, DocViewTemplateMakesFrameDocumentAndViewOnce) {
    TestFrame* frame = NewDocument();
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<TestView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    TestDoc* doc = Doc(frame);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(view->GetParentFrame(), frame);
    EXPECT_EQ(view->GetDlgCtrlID(), AFX_IDW_PANE_FIRST);
    EXPECT_EQ(view->initialUpdates, 1);
    // The title is the document string's document name; the caption carries it.
    EXPECT_EQ(doc->GetTitle(), "TestDoc");
    EXPECT_EQ(Caption(frame), "Test App - TestDoc");
    EXPECT_TRUE(frame->IsWindowVisible());
    // A second New reuses all three.
    doc->text = "kept?";
    // Writing to the member does not set the modified flag, so this New asks no question.
    app.OnFileNew();
    EXPECT_EQ(app.m_pMainWnd, frame);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(Doc(frame), doc);
    EXPECT_EQ(doc->text, "") << "the new document starts empty";
    // The view object is the same one, but each new document runs its initial update again.
    EXPECT_EQ(view->initialUpdates, 2);
}

TEST_F(DocViewTest, DocViewNewOpenSaveAndSaveAsRoundTripThroughTheArchive) {
    TestFrame* frame = NewDocument();
    TestDoc* doc = Doc(frame);
    doc->text = "hello";
    doc->number = 0x01020304;
    // Set first, so that the cleared flag below is the work of the save.
    doc->SetModifiedFlag();
    std::string first = ScratchPath("first.tst"), second = ScratchPath("second.tst");
    ::DeleteFileA(second.c_str());
    ASSERT_TRUE(doc->DoSave(first.c_str()));
    EXPECT_FALSE(doc->IsModified());
    // A length byte, five letters and the number with its low byte first: 1 + 5 + 4 = 10 bytes.
    EXPECT_EQ(ReadFileBytes(first), std::string("\x05hello\x04\x03\x02\x01", 10));
    EXPECT_EQ(ReadFileBytes(first + ".new"), "") << "no temporary file stays";
    EXPECT_EQ(doc->GetTitle(), "first.tst");
    EXPECT_EQ(Caption(frame), "Test App - first.tst");

    app.OnFileNew();
    EXPECT_EQ(doc->text, "");
    // New must also forget the path, or the next Save would overwrite the earlier file.
    EXPECT_EQ(doc->GetPathName(), "");
    // The single-document template loads into the existing document, so the pointer from before
    // stays good.
    ASSERT_EQ(app.OpenDocumentFile(first.c_str()), doc);
    EXPECT_EQ(doc->text, "hello");
    EXPECT_EQ(doc->number, 0x01020304u);
    EXPECT_EQ(doc->GetPathName(), first.c_str());

    // Save As asks for a name, saves there and takes it.
    app.promptPath = second.c_str();
    frame->SendMessage(WM_COMMAND, ID_FILE_SAVE_AS);
    ASSERT_EQ(app.prompts.size(), 1u);
    // The prompt offers the current path as its starting name.
    EXPECT_EQ(app.prompts[0], "save " + first);
    EXPECT_EQ(ReadFileBytes(second), ReadFileBytes(first));
    EXPECT_EQ(doc->GetPathName(), second.c_str());
    // Save of an untitled document asks too; Cancel saves nothing.
    app.OnFileNew();
    doc->text = "untitled";
    app.promptPath.Empty();
    // After New there is no path, so Save has to ask, and the empty promptPath answers Cancel.
    // That counts as not saved but shows no error box.
    EXPECT_FALSE(doc->DoFileSave());
    EXPECT_EQ(app.prompts.size(), 2u);
    EXPECT_TRUE(app.boxes.empty());
}

TEST_F(DocViewTest, DocViewFailedSaveKeepsTheOldFileAndFailedOpenEmptiesNothingElse) {
    TestFrame* frame = NewDocument();
    TestDoc* doc = Doc(frame);
    std::string path = ScratchPath("keep.tst");
    doc->text = "the old contents";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    const std::string old = ReadFileBytes(path);
    // A write that fails half-way (a full disk).
    doc->text = "new contents that do not fit";
    // The document needs 33 bytes (1 + 28 + 4), so the write breaks off inside the text. The old
    // file survives because the new contents go to a ".new" file first.
    doc->failWriteAfter = 6;
    doc->SetModifiedFlag();
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    EXPECT_EQ(ReadFileBytes(path), old);
    // The partly written temporary file must be removed on failure too.
    EXPECT_EQ(::GetFileAttributesA((path + ".new").c_str()), INVALID_FILE_ATTRIBUTES);
    // Still modified, so the user will be asked again before the changes are lost.
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_NE(app.boxes[0].find("disk is full"), std::string::npos) << app.boxes[0];
    // A file that ends inside a value is damaged: the open fails and says so.
    doc->failWriteAfter = -1;
    // Otherwise the open would first ask about saving and add a box that the counts below do not
    // expect.
    doc->SetModifiedFlag(FALSE);
    std::string cut = ScratchPath("cut.tst");
    // The file shrinks from 21 to 19 bytes, so the text reads in full and the number ends after
    // two of its four bytes.
    WriteFileBytes(cut, old.substr(0, old.size() - 2));
    EXPECT_EQ(app.OpenDocumentFile(cut.c_str()), nullptr);
    ASSERT_EQ(app.boxes.size(), 2u);
    EXPECT_NE(app.boxes[1].find("damaged"), std::string::npos) << app.boxes[1];
    EXPECT_EQ(app.m_pMainWnd, frame) << "the frame stays with an empty document";
    std::string missing = ScratchPath("missing.tst");
    EXPECT_EQ(app.OpenDocumentFile(missing.c_str()), nullptr);
    EXPECT_NE(app.boxes.back().find("does not exist"), std::string::npos) << app.boxes.back();
}

TEST_F(DocViewTest, DocViewAModifiedDocumentIsSavedOnlyOnTheUsersWord) {
    TestFrame* frame = NewDocument();
    TestDoc* doc = Doc(frame);
    std::string path = ScratchPath("asked.tst");
    ::DeleteFileA(path.c_str());
    doc->text = "typed";
    doc->SetModifiedFlag();
    app.answer = IDCANCEL;
    // New asks first because the document is modified; Cancel abandons the whole command.
    app.OnFileNew();
    EXPECT_EQ(doc->text, "typed") << "Cancel keeps the document";
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "Save the changes to TestDoc?");
    // The mask strips icon and default-button bits, leaving just the set of buttons.
    EXPECT_EQ(app.boxTypes[0] & MB_TYPEMASK, (UINT)MB_YESNOCANCEL);
    app.answer = IDYES;
    // Yes on an untitled document leads on to the file prompt, so a path has to be ready.
    app.promptPath = path.c_str();
    app.OnFileNew();
    // The length is given because the number is four zero bytes, at which a plain C string would
    // stop.
    EXPECT_EQ(ReadFileBytes(path), std::string("\x05typed\0\0\0\0", 10));
    EXPECT_EQ(doc->text, "");
    doc->text = "dropped";
    doc->SetModifiedFlag();
    app.answer = IDNO;
    app.OnFileNew();
    EXPECT_EQ(doc->text, "");
}

TEST_F(DocViewTest, RoutingGoesViewDocumentTemplateFrameApplication) {
    TestFrame* frame = NewDocument();
    // Each command goes to the first of the chain that handles it.
    struct {
        UINT id;
        const char* handler;
    } cases[] = {
        {ID_TEST_ALL, "view all"},
        {ID_TEST_DOC, "doc"},
        {ID_TEST_TEMPLATE, "template"},
        {ID_TEST_FRAME, "frame"},
    };
    // Later stops handle most of these ids as well: ID_TEST_ALL is also in the document's, frame's
    // and application's maps. A single log entry therefore shows both the order and that the
    // search stops at the first handler.
    for (const auto& c : cases) {
        g_log.clear();
        frame->SendMessage(WM_COMMAND, c.id);
        EXPECT_EQ(g_log, std::vector<std::string>{c.handler}) << std::hex << c.id;
    }
    // A handler that answers FALSE lets the rest of the chain have the command.
    g_log.clear();
    // SendMessage returns after the handlers have run, so the log is complete on the next line.
    frame->SendMessage(WM_COMMAND, ID_TEST_APP);
    EXPECT_EQ(g_log, (std::vector<std::string>{"view passes", "app"}));
    // The document's update handler disables a command the frame would run: it is not run.
    g_log.clear();
    frame->SendMessage(WM_COMMAND, ID_TEST_OFF);
    EXPECT_TRUE(g_log.empty());
    // The menu shows the same: greyed, checked, and greyed for want of any handler.
    CMenu* test = frame->GetMenu()->GetSubMenu(1);
    // Menu items are updated when their popup is about to open, so the message is sent by hand in
    // place of a user opening it.
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)test->m_hMenu, MAKELPARAM(1, FALSE));
    EXPECT_TRUE(test->GetMenuState(ID_TEST_OFF, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(test->GetMenuState(ID_TEST_NONE, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(test->GetMenuState(ID_TEST_ALL, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_TRUE(test->GetMenuState(ID_TEST_CHECK, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(DocViewTest, RecalcLayoutPutsToolbarsOnTopStatusBarBelowAndTheViewBetween) {
    TestFrame* frame = NewDocument();
    CToolBar second;
    static const UINT one[] = {ID_TEST_APP};
    ASSERT_TRUE(second.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 0xE805));
    second.SetButtons(one, 1);
    frame->SetWindowPos(nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
    // Rectangles are read only after this, so they reflect the new size and the added bar.
    frame->RecalcLayout();
    CRect client;
    frame->GetClientRect(&client);
    CRect bar = ChildRect(frame, &frame->m_wndToolBar);
    CRect bar2 = ChildRect(frame, &second);
    CRect status = ChildRect(frame, &frame->m_wndStatusBar);
    CRect view = ChildRect(frame, frame->GetActiveView());
    // 3 + 22 + 3 gives the height of 28.
    EXPECT_EQ(bar, CRect(0, 0, client.right, 28)) << "22-pixel buttons and 3-pixel borders";
    EXPECT_EQ(bar2.top, bar.bottom) << "bars stack in the order they were made";
    EXPECT_EQ(status.bottom, client.bottom);
    EXPECT_EQ(status.left, 0);
    EXPECT_EQ(status.right, client.right);
    // The view gets exactly what the bars leave over, without a gap or an overlap.
    EXPECT_EQ(view, CRect(0, bar2.bottom, client.right, status.top));
    // View > Toolbar hides it and the view takes its room; the menu item follows.
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(frame->m_wndToolBar.GetStyle() & WS_VISIBLE);
    // A hidden bar takes no room, so the second one moves up to the top edge.
    EXPECT_EQ(ChildRect(frame, &second).top, 0);
    CMenu* test = frame->GetMenu()->GetSubMenu(1);
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)test->m_hMenu, MAKELPARAM(1, FALSE));
    EXPECT_FALSE(test->GetMenuState(ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
    frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    // The check mark was set for the hidden bar and changes only when the popup is initialised
    // again.
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)test->m_hMenu, MAKELPARAM(1, FALSE));
    EXPECT_TRUE(test->GetMenuState(ID_VIEW_TOOLBAR, MF_BYCOMMAND) & MF_CHECKED);
    // bar2 was measured before the bar was hidden, so this shows the first layout is restored.
    EXPECT_EQ(ChildRect(frame, frame->GetActiveView()).top, bar2.bottom);
    // The bar is a local object, so its window has to go before the object does and while the
    // frame still exists.
    second.DestroyWindow();
}

TEST_F(DocViewTest, ToolbarButtonsAndStatusBarPanesAreUpdatedAtIdle) {
    TestFrame* frame = NewDocument();
    CToolBar& bar = frame->m_wndToolBar;
    CStatusBar& status = frame->m_wndStatusBar;
    // Buttons and panes take their state from update handlers during idle time; no message loop
    // runs here, so the test calls it.
    EXPECT_TRUE(app.OnIdle(0));
    // Turns a command id into its button index and then into the style bits.
    auto style = [&](UINT id) { return bar.GetButtonStyle(bar.CommandToIndex(id)); };
    EXPECT_FALSE(style(ID_TEST_ALL) & TBBS_DISABLED);
    EXPECT_TRUE(style(ID_TEST_OFF) & TBBS_DISABLED) << "its update handler disables it";
    EXPECT_TRUE(style(ID_TEST_NONE) & TBBS_DISABLED) << "no handler at all";
    EXPECT_TRUE(style(ID_TEST_CHECK) & TBBS_CHECKED);
    EXPECT_EQ(status.GetPaneText(status.CommandToIndex(ID_TEST_PANE)), "pane at idle");
    // An indicator without a handler keeps its text; the Caps Lock one follows the key.
    int ovr = status.CommandToIndex(ID_INDICATOR_OVR);
    EXPECT_EQ(status.GetPaneText(ovr), "OVR");
    EXPECT_FALSE(status.GetPaneStyle(ovr) & SBPS_DISABLED);
    int caps = status.CommandToIndex(ID_INDICATOR_CAPS);
    EXPECT_EQ(status.GetPaneText(caps), "CAP");
    // The low bit of GetKeyState is the toggle state. Comparing with the real key lets the test
    // pass whether Caps Lock is on or off.
    EXPECT_EQ((status.GetPaneStyle(caps) & SBPS_DISABLED) != 0,
              (::GetKeyState(VK_CAPITAL) & 1) == 0);
    // A click on a disabled button sends nothing; on an enabled one its command.
    CRect rc;
    bar.GetItemRect(bar.CommandToIndex(ID_TEST_OFF), &rc);
    g_log.clear();
    // A command needs both the press and the release on the button, so each click takes two
    // messages. The 3-pixel offset keeps the point inside.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 3, rc.top + 3));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 3, rc.top + 3));
    EXPECT_TRUE(g_log.empty());
    bar.GetItemRect(bar.CommandToIndex(ID_TEST_ALL), &rc);
    EXPECT_EQ(bar.HitTest(CPoint(rc.left + 3, rc.top + 3)), bar.CommandToIndex(ID_TEST_ALL));
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 3, rc.top + 3));
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.left + 3, rc.top + 3));
    EXPECT_EQ(g_log, std::vector<std::string>{"view all"});
    // Released outside the button: no command.
    bar.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(rc.left + 3, rc.top + 3));
    // rc still belongs to the enabled button; 40 pixels past its right edge is outside it. The log
    // keeps the one entry of the click before.
    bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(rc.right + 40, rc.top + 3));
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(DocViewTest, ToolbarChildWindowTalksToTheFrame) {
    TestFrame* frame = NewDocument();
    CEdit field;
    CRect rc;
    // Index 3 in the order all, off, check, separator, none.
    frame->m_wndToolBar.GetItemRect(3, &rc);  // the separator
    ASSERT_TRUE(field.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, rc, &frame->m_wndToolBar,
                             ID_TEST_BAR_EDIT));
    // Cleared after the creation, which may itself have caused messages to the frame.
    g_log.clear();
    field.SetWindowText("typed");  // EN_CHANGE to the bar, passed on to the frame
    EXPECT_EQ(g_log, std::vector<std::string>{"frame bar edit"});
    g_log.clear();
    HDC dc = ::GetDC(field.m_hWnd);
    // An edit asks its parent, here the bar, for its colours when it paints. Sending the message
    // directly avoids depending on a repaint.
    frame->m_wndToolBar.SendMessage(WM_CTLCOLOREDIT, (WPARAM)dc, (LPARAM)field.m_hWnd);
    ::ReleaseDC(field.m_hWnd, dc);
    EXPECT_EQ(g_log, std::vector<std::string>{"frame edit colour"});
    field.DestroyWindow();
}

TEST_F(DocViewTest, PromptOfTheMenuItemShownThenTheIdlePromptBack) {
    TestFrame* frame = NewDocument();
    // Without this the posted message would still be waiting and the first pane would not have its
    // text yet.
    PumpMessages();  // the idle prompt the frame posts for itself
    CStatusBar& status = frame->m_wndStatusBar;
    EXPECT_EQ(status.GetPaneText(0), "For Help, press F1");
    CMenu* test = frame->GetMenu()->GetSubMenu(1);
    // The low word is the command and the high word its flags, as sent while an item is
    // highlighted.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(ID_TEST_PROMPT, MF_STRING | MF_HILITE),
                       (LPARAM)test->m_hMenu);
    EXPECT_EQ(status.GetPaneText(0), "Runs the prompted command");
    CString text;
    status.GetWindowText(text);
    EXPECT_EQ(text, "Runs the prompted command") << "the bar's text is its first pane";
    // A popup or an item without a string shows nothing.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(1, MF_POPUP | MF_HILITE),
                       (LPARAM)frame->GetMenu()->m_hMenu);
    EXPECT_EQ(status.GetPaneText(0), "");
    // Flags of 0xFFFF with no menu tell that the menu has closed.
    frame->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(status.GetPaneText(0), "For Help, press F1");
}

TEST_F(DocViewTest, RecentFilesAddMoveToTopKeepFourAndAreWrittenAndReadBack) {
    // Sets up the list with room for four, so it comes before the list is fetched.
    app.LoadStdProfileSettings(4);
    CRecentFileList* list = app.GetRecentFileList();
    ASSERT_NE(list, nullptr);
    const char* names[] = {"C:\\a\\one.tst", "C:\\a\\two.tst", "C:\\a\\three.tst",
                           "C:\\a\\four.tst", "C:\\a\\five.tst"};
    // Each name goes in at the top, so the order becomes five, four, three, two, and one falls
    // off.
    for (const char* n : names) list->Add(n);
    ASSERT_EQ(list->GetCount(), 4) << "four kept";
    EXPECT_EQ((*list)[0], "C:\\a\\five.tst");
    EXPECT_EQ((*list)[3], "C:\\a\\two.tst") << "the oldest dropped off";
    // The entry moves up and takes the new spelling: THREE, five, four, two.
    list->Add("C:\\A\\THREE.TST");
    EXPECT_EQ(list->GetCount(), 4) << "a file is in the list once, whatever its case";
    EXPECT_EQ((*list)[0], "C:\\A\\THREE.TST");
    EXPECT_EQ((*list)[1], "C:\\a\\five.tst");
    app.SaveStdProfileSettings();
    std::string ini = ReadFileBytes((LPCSTR)app.iniPath);
    EXPECT_NE(ini.find("[Recent File List]"), std::string::npos) << ini;
    // The file counts from 1 and the list from 0, so File1 is entry 0.
    EXPECT_NE(ini.find("File1=C:\\A\\THREE.TST"), std::string::npos) << ini;
    EXPECT_NE(ini.find("File4=C:\\a\\two.tst"), std::string::npos) << ini;
    // A second list with the same section and entry names is filled from the file alone, so equal
    // contents show that the round trip works.
    CRecentFileList again(ID_FILE_MRU_FILE1, "Recent File List", "File%d", 4);
    again.ReadList();
    ASSERT_EQ(again.GetCount(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(again[i], (*list)[i]) << i;

    // The File menu lists them in place of its placeholder, numbered, and a saved document
    // goes to the top.
    TestFrame* frame = NewDocument();
    std::string saved = ScratchPath("recent.tst");
    // The saved file pushes out two.tst, leaving recent, THREE, five, four; hence four.tst in the
    // fourth menu item.
    ASSERT_TRUE(Doc(frame)->DoSave(saved.c_str()));
    EXPECT_EQ((*list)[0], saved.c_str());
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)file->m_hMenu, MAKELPARAM(0, FALSE));
    CString first, fourth;
    file->GetMenuString(ID_FILE_MRU_FILE1, first, MF_BYCOMMAND);
    file->GetMenuString(ID_FILE_MRU_FILE4, fourth, MF_BYCOMMAND);
    // The scratch path may be shortened for display, so the expected text is taken from
    // GetDisplayName.
    EXPECT_EQ(first, CString("&1 ") + list->GetDisplayName(0));
    EXPECT_EQ(fourth, "&4 C:\\a\\four.tst");
    EXPECT_FALSE(file->GetMenuState(ID_FILE_MRU_FILE4, MF_BYCOMMAND) & MF_GRAYED);
    // 3 + 1 + 4 + 1 + 1 = 10.
    EXPECT_EQ(file->GetMenuItemCount(), 10) << "New, Open, Save, -, four files, -, Exit";
    // Opened again: the same four entries, not four more.
    frame->SendMessage(WM_INITMENUPOPUP, (WPARAM)file->m_hMenu, MAKELPARAM(0, FALSE));
    EXPECT_EQ(file->GetMenuItemCount(), 10);
    // An entry whose file is gone leaves the list when chosen.
    g_log.clear();
    // The second entry is THREE.TST, which is expected not to exist, so opening it fails and
    // removes it.
    frame->SendMessage(WM_COMMAND, ID_FILE_MRU_FILE2);
    EXPECT_EQ(list->GetCount(), 3);
}

TEST_F(DocViewTest, DocViewFilesDroppedOnTheFrameAreOpened) {
    TestFrame* frame = NewDocument();
    TestDoc* doc = Doc(frame);
    std::string path = ScratchPath("dropped.tst");
    doc->text = "dropped in";
    ASSERT_TRUE(doc->OnSaveDocument(path.c_str()));
    // Empties the document, so the text checked below can only come from the dropped file.
    app.OnFileNew();
    // The shell's block: DROPFILES and the names, each ended by a zero, then one more.
    std::string names = path + '\0' + '\0';
    // Zeroed memory leaves the wide-character flag off, so the names are read as single-byte text.
    HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + names.size());
    auto* drop = static_cast<DROPFILES*>(::GlobalLock(block));
    // An offset from the start of the block, not a pointer: the names follow the header directly.
    drop->pFiles = sizeof(DROPFILES);
    memcpy(reinterpret_cast<char*>(drop) + sizeof(DROPFILES), names.data(), names.size());
    ::GlobalUnlock(block);
    frame->SendMessage(WM_DROPFILES, (WPARAM)block);
    EXPECT_EQ(doc->text, "dropped in");
    EXPECT_EQ(doc->GetPathName(), path.c_str());
}

TEST_F(DocViewTest, ModalLoopsGetIdleTimeThatKeepsTemporaryObjects) {
    TestFrame* frame = NewDocument();
    // No object of the program belongs to the desktop window, so FromHandle makes a temporary one,
    // of the kind that idle processing normally clears away.
    CWnd* temp = CWnd::FromHandle(::GetDesktopWindow());
    DialogTemplate t("modal", 100, 60);
    t.Add("BUTTON", IDCANCEL, BS_PUSHBUTTON, 5, 5, 40, 14, "Cancel");
    struct Modal : CDialog {
        BOOL OnInitDialog() override {
            CDialog::OnInitDialog();
            // DoModal returns only when something closes the dialog. This makes DocApp::OnIdle
            // post a cancel at the first idle call inside the loop; m_hWnd is already valid here.
            static_cast<DocApp*>(AfxGetApp())->closeOnModalIdle = m_hWnd;
            return TRUE;
        }
    } dlg;
    dlg.InitModalIndirect(t.Get(), frame);
    // Drops earlier records, so a TRUE found afterwards was made by this dialog's loop.
    app.idleInModal.clear();
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_NE(std::find(app.idleInModal.begin(), app.idleInModal.end(), TRUE),
              app.idleInModal.end())
        << "the dialog's loop gave the program idle time";
    EXPECT_EQ(temp->m_hWnd, ::GetDesktopWindow()) << "the temporary object is still there";
    // temp may not be used after this call.
    CWnd::DeleteTempMap();
}

TEST_F(DocViewTest, ContextHelpAsksTheWindowUnderTheClickForItsHelp) {
    TestFrame* frame = NewDocument();
    ::SetWindowPos(frame->m_hWnd, HWND_TOPMOST, 10, 10, 500, 400, 0);
    frame->RecalcLayout();
    // Drained first, so that the click posted next is not preceded by leftover messages.
    PumpMessages();
    CWnd* view = frame->GetActiveView();
    // The click waits in the queue for the help mode's loop.
    view->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 20));
    frame->OnContextHelp();
    ASSERT_EQ(app.helpContexts.size(), 1u);
    EXPECT_EQ(app.helpContexts[0], 0x12345u) << "the view's WM_HELPHITTEST answer";
    // A toolbar button's help is its command's.
    CRect rc;
    frame->m_wndToolBar.GetItemRect(frame->m_wndToolBar.CommandToIndex(ID_TEST_CHECK), &rc);
    frame->m_wndToolBar.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON,
                                    MAKELPARAM(rc.left + 2, rc.top + 2));
    frame->OnContextHelp();
    ASSERT_EQ(app.helpContexts.size(), 2u);
    // The help id is a fixed base plus the command id, so no separate table of buttons is needed.
    EXPECT_EQ(app.helpContexts[1], HID_BASE_COMMAND + ID_TEST_CHECK);
    // Esc leaves the mode without help.
    frame->PostMessage(WM_KEYDOWN, VK_ESCAPE);
    // The key is read by the mode's own loop; the count stays at 2 and the mode is switched off.
    frame->OnContextHelp();
    EXPECT_EQ(app.helpContexts.size(), 2u);
    EXPECT_FALSE(frame->IsInHelpMode());
}

// SetDialogBkColor: the program's dialogs and their texts in the grey of the time.
TEST(DialogColours, SetDialogBkColorPaintsDialogsAndTheirTextsButNotEdits) {
    DocApp app;
    DialogTemplate t("grey", 120, 60);
    t.Add("STATIC", 10, 0, 5, 5, 60, 10, "label");
    t.Add("EDIT", 11, ES_READONLY | WS_BORDER, 5, 20, 60, 12, "read only");
    CDialog plain;
    ASSERT_TRUE(plain.CreateIndirect(t.Get()));
    HDC dc = ::GetDC(plain.m_hWnd);
    // Asked before the colour is set, to have the default brush for comparison.
    HBRUSH before = (HBRUSH)plain.SendMessage(WM_CTLCOLORDLG, (WPARAM)dc, (LPARAM)plain.m_hWnd);
    app.SetDialogBkColor();
    // The dialog was created before the call, so the setting has to reach windows that already
    // exist.
    HBRUSH dlg = (HBRUSH)plain.SendMessage(WM_CTLCOLORDLG, (WPARAM)dc, (LPARAM)plain.m_hWnd);
    EXPECT_NE(dlg, before);
    LOGBRUSH lb = {};
    ::GetObjectA(dlg, sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(192, 192, 192));
    ::SetTextColor(dc, RGB(1, 2, 3));
    // The DC was just given an unusual text colour, so the black found afterwards was set by the
    // handler.
    HBRUSH label = (HBRUSH)plain.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc,
                                             (LPARAM)::GetDlgItem(plain.m_hWnd, 10));
    EXPECT_EQ(label, dlg);
    EXPECT_EQ(::GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(::GetBkColor(dc), RGB(192, 192, 192));
    // A read-only edit asks with the same message as a label, so the handler has to tell the two
    // apart by the window and not by the message.
    HBRUSH edit = (HBRUSH)plain.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)dc,
                                            (LPARAM)::GetDlgItem(plain.m_hWnd, 11));
    EXPECT_NE(edit, dlg) << "a read-only edit keeps the edit's own colours";
    ::ReleaseDC(plain.m_hWnd, dc);
    plain.DestroyWindow();
}

}  // namespace

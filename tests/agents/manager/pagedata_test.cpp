// The tab pages over the strips: page data that make, hide, destroy and show their dialogs in
// both memory modes, the leave veto, a page whose dialog cannot be made, the Page menu's marks,
// the Preferences page's sub-pages and the controls shown only when unsupported.
#include <gtest/gtest.h>

#include "agents/manager/accesspage.h"
#include "agents/manager/agentspage.h"
#include "agents/manager/logpage.h"
#include "agents/manager/preferences.h"
#include "agents/manager/preferencestab.h"
#include "agents/manager/resource.h"
#include "platform/tabpro/tabpro.h"
#include "strip_fixture.h"

namespace {

// A null or destroyed window counts as not shown. IsWindowVisible also looks at the parents, so a
// page inside a hidden parent is not shown either.
bool Shown(HWND h) { return h && IsWindow(h) && IsWindowVisible(h); }
// The strip's redraw: WM_SETREDRAW 0 takes WS_VISIBLE away.
bool Redraws(CWnd* strip) { return (strip->GetStyle() & WS_VISIBLE) != 0; }

// Null as long as the Preferences page has no dialog, which is the case before its first show and
// after Little memory has destroyed it.
CPreferences* PreferencesDialog(DAdidoTab* strip) {
    return static_cast<CPreferences*>(strip->GetPreferencesPage()->GetPageDialog());
}
// Goes from the Preferences dialog through its sub-strip to the current sub-page's dialog, and
// gives null as soon as one of these steps is missing. Tests assert the result before they use it.
CTabDlgs* SubPage(DAdidoTab* strip) {
    CPreferences* prefs = PreferencesDialog(strip);
    if (!prefs || !prefs->GetSubTab() || !prefs->GetSubTab()->GetCurrentPage()) return nullptr;
    return prefs->GetSubTab()->GetCurrentPage()->GetPageDialog();
}
// Gives -1 without a dialog or sub-strip, which no tab index equals, so a comparison with an
// expected tab fails instead of crashing.
int SubTab(DAdidoTab* strip) {
    CPreferences* prefs = PreferencesDialog(strip);
    return prefs && prefs->GetSubTab() ? TABGETACTIVETAB(prefs->GetSubTab()->m_hWnd) : -1;
}

using PageDataTest = StripTest;

TEST_F(PageDataTest, PageDataFastResponseHidesAndShowsTheSameDialogs) {
    DAdidoTab* strip = MakeMainStrip();
    ASSERT_TRUE(strip->m_hWnd);
    HWND log = PageWindow(strip->GetLogPage());
    ASSERT_TRUE(Shown(log)) << "the Log page is shown first";
    EXPECT_EQ(PageWindow(strip->GetAgentsPage()), nullptr) << "dialogs are made when first shown";
    EXPECT_TRUE(Redraws(strip));

    strip->OnPage(ID_PAGE_AGENTS);
    EXPECT_EQ(TABGETACTIVETAB(strip->m_hWnd), 1);
    HWND agents = PageWindow(strip->GetAgentsPage());
    EXPECT_TRUE(Shown(agents));
    EXPECT_TRUE(IsWindow(log) && !IsWindowVisible(log)) << "hidden, not destroyed";
    EXPECT_TRUE(Redraws(strip));

    ClickTab(strip, 0);
    EXPECT_EQ(TABGETACTIVETAB(strip->m_hWnd), 0);
    // The same handle as at the start proves that the old dialog came back and no new one was
    // made.
    EXPECT_EQ(PageWindow(strip->GetLogPage()), log);
    EXPECT_TRUE(Shown(log));
    EXPECT_FALSE(IsWindowVisible(agents));
    // The page sits in the strip's page area.
    RECT rc;
    GetWindowRect(log, &rc);
    // Turns the screen rectangle into the strip's client coordinates, the ones in which the page
    // area is given; the 2 converts both corners.
    MapWindowPoints(nullptr, strip->m_hWnd, (POINT*)&rc, 2);
    EXPECT_EQ(rc.left, TABGETCLIENTLEFT(strip->m_hWnd));
    EXPECT_EQ(rc.top, TABGETCLIENTTOP(strip->m_hWnd));
    EXPECT_EQ(rc.right - rc.left, TABGETCLIENTWIDTH(strip->m_hWnd));
}

TEST_F(PageDataTest, PageDataLittleMemoryDestroysTheDialogOnLeavingAndMakesANewOne) {
    DAdidoTab* strip = MakeMainStrip();
    HWND log = PageWindow(strip->GetLogPage());
    ASSERT_TRUE(Shown(log));
    // Set after the Log dialog was made under Fast response: the mode at the time of leaving
    // decides what happens to a dialog, not the mode at its creation.
    SetProperty("AgentMgr", "virtual", "1");
    strip->OnPage(ID_PAGE_AGENTS);
    EXPECT_EQ(strip->GetLogPage()->GetPageDialog(), nullptr) << "the page data forgets it";
    // The handle was saved before the change, because the page data no longer leads to the window.
    // This checks that the window itself is gone and not just the pointer to it.
    EXPECT_FALSE(IsWindow(log));
    HWND agents = PageWindow(strip->GetAgentsPage());
    ASSERT_TRUE(Shown(agents));
    EXPECT_EQ(CVTabDlgs::GetVirtualMode(), 1);

    // The new dialog's handle is not compared with the old one, since Windows may use a handle
    // value again.
    strip->OnPage(ID_PAGE_LOG);
    EXPECT_FALSE(IsWindow(agents));
    EXPECT_TRUE(Shown(PageWindow(strip->GetLogPage()))) << "the next show makes a new one";

    // Read again at every change: back to Fast response, dialogs stay.
    SetProperty("AgentMgr", "virtual", "0");
    HWND again = PageWindow(strip->GetLogPage());
    strip->OnPage(ID_PAGE_ACCESS);
    EXPECT_TRUE(IsWindow(again) && !IsWindowVisible(again));
    EXPECT_TRUE(Shown(PageWindow(strip->GetAccessPage())));
}

TEST_F(PageDataTest, PageDataVetoKeepsTheTabAndTheRedrawOn) {
    DAdidoTab* strip = MakeMainStrip();
    strip->OnPreferencesPage(ID_PREFS_LOG);
    ASSERT_EQ(TABGETACTIVETAB(strip->m_hWnd), 3);
    CTabDlgs* logPrefs = SubPage(strip);
    ASSERT_TRUE(logPrefs && logPrefs->GetDlgItem(IDC_KEEP_MESSAGES));
    // 50 lies below the allowed range of 100 to 32767, so the sub-page refuses to be left. The
    // refusal has to pass from the sub-page through the Preferences page to the main strip, which
    // is what the clicks below test.
    logPrefs->SetDlgItemText(IDC_KEEP_MESSAGES, "50");

    ClickTab(strip, 0);
    EXPECT_EQ(TABGETACTIVETAB(strip->m_hWnd), 3) << "the page refused";
    EXPECT_TRUE(Redraws(strip)) << "no redraw left off";
    EXPECT_TRUE(Shown(PageWindow(strip->GetPreferencesPage())));
    EXPECT_TRUE(Shown(logPrefs->m_hWnd));
    ASSERT_EQ(app.boxes.size(), 1u);
    EXPECT_EQ(app.boxes[0], "Type a number from 100 to 32767.");
    EXPECT_TRUE(Radio(ID_PAGE_PREFERENCES));

    // The menu command asks the page too.
    strip->OnPage(ID_PAGE_AGENTS);
    EXPECT_EQ(TABGETACTIVETAB(strip->m_hWnd), 3);
    EXPECT_TRUE(Redraws(strip));
    EXPECT_EQ(app.boxes.size(), 2u);
    // Asking also shows the message, so this is the third box after the click and the menu
    // command. The final count of 3 therefore means that the valid value added none.
    EXPECT_FALSE(mainTab->CanLeavePage()) << "nor may the program close";

    logPrefs->SetDlgItemText(IDC_KEEP_MESSAGES, "150");
    EXPECT_TRUE(mainTab->CanLeavePage());
    ClickTab(strip, 0);
    EXPECT_EQ(TABGETACTIVETAB(strip->m_hWnd), 0);
    EXPECT_TRUE(Shown(PageWindow(strip->GetLogPage())));
    EXPECT_EQ(app.boxes.size(), 3u) << "a valid page leaves without a word";
}

TEST_F(PageDataTest, PageDataPageMenuMarksTheActivePage) {
    DAdidoTab* strip = MakeMainStrip();
    const UINT pages[] = {ID_PAGE_LOG, ID_PAGE_AGENTS, ID_PAGE_ACCESS, ID_PAGE_PREFERENCES};
    // A new strip shows Log, so the order starts with another page and each OnPage call is a real
    // change. The inner loop then checks all four marks, so a mark left on the previous page fails
    // as well as a missing one.
    for (UINT shown : {ID_PAGE_ACCESS, ID_PAGE_PREFERENCES, ID_PAGE_LOG, ID_PAGE_AGENTS}) {
        strip->OnPage(shown);
        for (UINT page : pages) EXPECT_EQ(Radio(page), page == shown) << shown << " " << page;
    }
}

TEST_F(PageDataTest, PageDataPreferencesOpenOnTheSubPageAskedOnlyWhenMade) {
    DAdidoTab* strip = MakeMainStrip();
    strip->OnPreferencesPage(ID_PREFS_LOG);
    EXPECT_EQ(SubTab(strip), 1) << "a new Preferences dialog opens on the Log sub-page";
    ASSERT_TRUE(SubPage(strip));
    // The "keep messages" field serves as the sign of the Log sub-page: the right tab index alone
    // would not prove that the right dialog is shown.
    EXPECT_TRUE(SubPage(strip)->GetDlgItem(IDC_KEEP_MESSAGES));
    strip->OnPage(ID_PAGE_LOG);
    // The Preferences dialog is only hidden at this point, so the command brings it back as it was
    // and the request for Access does not move its sub-strip.
    strip->OnPreferencesPage(ID_PREFS_ACCESS);
    EXPECT_EQ(TABGETACTIVETAB(strip->m_hWnd), 3);
    EXPECT_EQ(SubTab(strip), 1) << "an existing one keeps its sub-page";

    // With Little memory the dialog is made again, on the sub-page shown last.
    SetProperty("AgentMgr", "virtual", "1");
    ClickTab(strip, 0);
    EXPECT_EQ(strip->GetPreferencesPage()->GetPageDialog(), nullptr);
    // The page data holds the sub-page number, so it outlives the destroyed dialog and the next
    // one opens from it.
    EXPECT_EQ(strip->GetPreferencesPage()->GetSubPage(), 1);
    strip->OnPage(ID_PAGE_PREFERENCES);
    EXPECT_EQ(SubTab(strip), 1);
    ClickTab(strip, 0);
    // The click before has destroyed the dialog, so this command makes a new one and the sub-page
    // asked for counts this time.
    strip->OnPreferencesPage(ID_PREFS_AGENTS);
    EXPECT_EQ(SubTab(strip), 2);
    ASSERT_TRUE(SubPage(strip));
    EXPECT_TRUE(SubPage(strip)->GetDlgItem(IDC_MAX_DESTINATIONS));
}

TEST_F(PageDataTest, PageDataUnsupportedShowsTheHiddenControls) {
    for (const char* unsupported : {"0", "1"}) {
        SCOPED_TRACE(unsupported);
        // The properties are set before the strip is made, so the dialogs of this pass are created
        // with them.
        SetProperty("AgentMgr", "unsupported", unsupported);
        SetProperty("AgentMgr", "logFontName", "Courier New");
        SetProperty("AgentMgr", "logFontSize", "12");
        DAdidoTab* strip = MakeMainStrip();
        strip->OnPreferencesPage(ID_PREFS_GLOBAL);
        bool shown = *unsupported == '1';
        CTabDlgs* global = SubPage(strip);
        // The control must exist in both passes; the property decides only whether it is visible.
        ASSERT_TRUE(global && global->GetDlgItem(IDC_CUSTOM_INSTALL));
        EXPECT_EQ(IsWindowVisible(global->GetDlgItem(IDC_CUSTOM_INSTALL)->m_hWnd) != FALSE, shown);
        // The sub-strip's tab to the Log sub-page, as a click changes it.
        CPreferencesTab* sub = PreferencesDialog(strip)->GetSubTab();
        // Setting the active tab directly does not stand for the question to the page, so the test
        // asks it first, in the order of a click.
        ASSERT_TRUE(sub->LeavePage());
        TABSETACTIVETAB(sub->m_hWnd, 1);
        CTabDlgs* logPrefs = SubPage(strip);
        ASSERT_TRUE(logPrefs && logPrefs->GetDlgItem(IDC_LOG_FONT));
        EXPECT_EQ(IsWindowVisible(logPrefs->GetDlgItem(IDC_LOG_FONT)->m_hWnd) != FALSE, shown);
        EXPECT_EQ(IsWindowVisible(logPrefs->GetDlgItem(IDC_LOG_FONT_NAME)->m_hWnd) != FALSE, shown);
        CString face;
        logPrefs->GetDlgItemText(IDC_LOG_FONT_NAME, face);
        EXPECT_EQ(face, "Courier New") << "the page's font settings by its prefix";
        // Each pass needs new dialogs, so the strip is destroyed and the fixture's two pointers to
        // it are cleared before the next pass makes its own.
        strip->DestroyWindow();
        mainTab = nullptr;
        host.strip = nullptr;
    }
}

// A strip with a page whose dialog cannot be made (its template does not exist).
class BrokenPage : public CVTabDlgs {
  public:
    BrokenPage(CWnd* strip, UINT nTemplate) : CVTabDlgs(strip), m_nTemplate(nTemplate) {}
    // The base is asked first, and a dialog is made only when it returns FALSE. With a template
    // that does not exist, making it fails too, and the strip learns that there is no page to
    // show.
    BOOL Show() override {
        if (CVTabDlgs::Show()) return TRUE;
        return MakePageDialog(new CTabDlgs(m_nTemplate, m_pTabStrip));
    }
    // Destroys the dialog only when the base's Hide returns FALSE.
    BOOL Hide() override { return CVTabDlgs::Hide() || DestroyPageDialog(); }
    UINT m_nTemplate;
};

class TwoPageStrip : public CTarvikTab {
  public:
    // By the time the body runs, good and broken have their null initializers and virtual calls
    // reach this class, so pages stored by SetupTabs during creation are not overwritten.
    explicit TwoPageStrip(CWnd* parent) { CreateStrip(parent, 1002); }
    // The strip owns both page objects; deleting a null one is harmless if the tabs were never set
    // up.
    ~TwoPageStrip() override {
        delete good;
        delete broken;
    }
    void SetupTabs() override {
        CTarvikTab::SetupTabs();
        // Laid out as the main strip, so the tests' clicks find the tabs.
        TABSETALIGNPICTUREH(m_hWnd, TABPRO_PICTURE_ABOVE);
        // Four tabs per row although there are only two, to match the main strip's layout.
        TABSETTABSPERROW(m_hWnd, 4);
        TABSETTABCOUNT(m_hWnd, 2);
        AddTab(0, IDS_TAB_LOG, good = new BrokenPage(this, IDD_LOG_PAGE));
        AddTab(1, IDS_TAB_AGENTS, broken = new BrokenPage(this, 9999));
        m_pCurrentPage = good;
        ShowPage(0);
    }
    BrokenPage* good = nullptr;
    BrokenPage* broken = nullptr;
};

TEST_F(PageDataTest, PageDataThatCannotBeMadeLeavesThePreviousPageAndTheRedrawOn) {
    auto* strip = new TwoPageStrip(&host);
    host.strip = strip;
    HWND good = PageWindow(strip->good);
    ASSERT_TRUE(Shown(good));
    ClickTab(strip, 1);
    EXPECT_EQ(TABGETACTIVETAB(strip->m_hWnd), 0) << "back on the page that was shown";
    EXPECT_EQ(strip->GetCurrentPage(), strip->good);
    // The window is fetched again instead of using the saved handle, so the test accepts the old
    // dialog shown again as well as a new one.
    EXPECT_TRUE(Shown(PageWindow(strip->good)));
    EXPECT_EQ(PageWindow(strip->broken), nullptr);
    EXPECT_TRUE(Redraws(strip));
    strip->DestroyWindow();
}

}  // namespace

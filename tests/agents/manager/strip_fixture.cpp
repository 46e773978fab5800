// The strip tests' host window, tree and tab clicks.
#include "strip_fixture.h"

#include <gtest/gtest.h>

#include "agents/manager/managerfiles.h"
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"
#include "platform/tabpro/tabdraw.h"
#include "platform/tabpro/tabpro.h"

// The host answers as a parent window must. A page change gets 0 when LeavePage agrees, and -1
// when it refuses or no strip is set yet. Messages other than these two go on to CWnd.
LRESULT StripHost::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == TABN_CHANGING) return strip && strip->LeavePage() ? 0 : -1;
    if (message == TABN_CHANGED) {
        if (strip) strip->ShowPage(LOWORD(lParam));
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void StripTest::SetUp() {
    // The pages' own files (layout files, tables) go to the test's directory.
    startDirectory = ManagerStartDirectory();
    // The old directory is saved first, because gtest runs TearDown even when an ASSERT below ends
    // SetUp early.
    SetManagerStartDirectory(dir.Path());
    ASSERT_TRUE(InstallTree(dir.Path()));
    // The Access page makes its access index where the record says: here, not in the run's
    // directory.
    SetDefault(ManagerRoot() + "\\Access\\path", dir.Path());
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Strip host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640,
                              480, nullptr, nullptr));
}

void StripTest::TearDown() {
    // The window goes first, while the tree and start directory its pages were made with are still
    // in place.
    host.DestroyWindow();
    RemoveTree();
    SetManagerStartDirectory(startDirectory);
}

DAdidoTab* StripTest::MakeMainStrip() {
    mainTab = new DAdidoTab(&host);
    // Set only after the constructor returns, so a notification sent during construction finds no
    // strip and shows no page.
    host.strip = mainTab;
    return mainTab;
}

void StripTest::SetProperty(LPCSTR record, LPCSTR name, LPCSTR value) {
    SetDefault(ManagerRoot() + "\\" + record + "\\properties\\" + name, value);
}

void StripTest::ClickTab(CTarvikTab* strip, int index) {
    // The strip's own model, measured alike: a copy with the same tabs and settings.
    TabModel m;
    // Tabs are counted by selecting 0, 1, 2 and so on until one is refused: with four tabs, index
    // 4 fails and count is 4.
    int count = 0;
    while (TABSETTAB(strip->m_hWnd, count)) ++count;
    m.SetCount(count);
    m.SetTabsPerRow(4);
    m.SetAlignPicture(TAB_PICTURE_ABOVE);
    m.SetAlignTextV(1);
    m.SetActive(TABGETACTIVETAB(strip->m_hWnd));
    static const char* const captions[] = {"Log", "Agents", "Access", "Preferences"};
    for (int i = 0; i < count && i < 4; ++i) {
        TABSETTAB(strip->m_hWnd, i);
        auto* page = reinterpret_cast<CVTabDlgs*>(TABGETTABID(strip->m_hWnd));
        m.Address(i);
        m.SetCaption(captions[i]);
        // The current page's tab carries its active picture, and the size of the picture can move
        // the tabs, so the model needs the same one.
        m.SetPicture(page == strip->GetCurrentPage() ? page->GetActivePicture()
                                                     : page->GetInactivePicture());
    }
    HDC dc = GetDC(strip->m_hWnd);
    TabMetrics metrics = TabDraw_Measure(dc, m, strip->GetFont());
    ReleaseDC(strip->m_hWnd, dc);
    RECT rc;
    GetClientRect(strip->m_hWnd, &rc);
    TabBox box = m.TabRect(index, metrics, rc.right, rc.bottom);
    LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    strip->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    strip->SendMessage(WM_LBUTTONUP, 0, at);
}

// The result stays -1 when no handler calls SetRadio, so compare it with TRUE or FALSE instead of
// testing it as a condition.
BOOL StripTest::Radio(UINT nID) {
    RecordingCmdUI ui;
    ui.m_nID = nID;
    mainTab->OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &ui, nullptr);
    return ui.radio;
}

HWND PageWindow(CVTabDlgs* page) {
    return page && page->GetPageDialog() ? page->GetPageDialog()->m_hWnd : nullptr;
}

// The manager's idle work: the resource warnings, which repeat only when resources fall
// further, and the pages' timer, without keeping the processor busy.
#include <gtest/gtest.h>

#include "agents/manager/freeresources.h"
#include "manager_fixture.h"
#include "platform/mfc/cwnd.h"

namespace {
UINT g_user = 50, g_gdi = 50;
UINT Injected(UINT kind) { return kind == GFSR_USERRESOURCES ? g_user : g_gdi; }

// A main window whose one child counts the timer messages the idle work sends.
class TimerChild : public CWnd {
  public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_TIMER && wParam == 0) ++ticks;
        return CWnd::WindowProc(message, wParam, lParam);
    }
    int ticks = 0;
};

class ResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SetFreeResourcesSource(Injected);
        g_user = g_gdi = 50;
        main.CreateEx(0, nullptr, "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr);
        child.CreateEx(0, nullptr, "", WS_CHILD, 0, 0, 10, 10, main.m_hWnd, (HMENU)1);
        app.m_pMainWnd = &main;
    }
    void TearDown() override {
        app.m_pMainWnd = nullptr;
        SetFreeResourcesSource(nullptr);
    }
    // One idle period: calls with counts from 0 on while the application asks for more.
    int IdlePeriod() {
        LONG n = 0;
        while (app.OnIdle(n) && n < 100) ++n;
        return (int)n + 1;
    }

    ManagerTestApp app;
    CWnd main;
    TimerChild child;
};

TEST_F(ResourceTest, ResourceWarningsRepeatOnlyWhenResourcesFallFurther) {
    struct Step {
        UINT user, gdi;
        std::vector<std::string> boxes;
    } steps[] = {
        {50, 50, {}},
        {8,
         50,
         {"The free space in the User Heap is less than 8 percent.  Please close this application "
          "immediately."}},
        {8, 50, {}},
        {9, 50, {}},
        {5,
         9,
         {"The free space in the User Heap is less than 5 percent.  Please close this application "
          "immediately.",
          "The free space in the GDI Heap is less than 9 percent.  Please close this application "
          "immediately."}},
        {5, 9, {}},
        {7,
         3,
         {"The free space in the GDI Heap is less than 3 percent.  Please close this application "
          "immediately."}},
    };
    int ticks = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "user " << s.user << ", gdi " << s.gdi);
        g_user = s.user;
        g_gdi = s.gdi;
        app.boxes.clear();
        IdlePeriod();
        EXPECT_EQ(app.boxes, s.boxes);
        EXPECT_EQ(child.ticks, ++ticks) << "the pages' timer once per idle period";
    }
    EXPECT_EQ(app.GetUserThreshold(), 5u);
    EXPECT_EQ(app.GetGdiThreshold(), 3u);
}

TEST_F(ResourceTest, ResourceIdlePeriodEndsAfterItsCheckAtTheIdleInterval) {
    // With idleWait 0 the check comes with the first call after the base's idle work.
    app.SetIdleInterval(0);
    EXPECT_EQ(IdlePeriod(), 2);
    EXPECT_EQ(child.ticks, 1);
    // With 4 the fourth pass checks, and the period ends there instead of running on.
    app.SetIdleInterval(4);
    EXPECT_EQ(IdlePeriod(), 5);
    EXPECT_EQ(child.ticks, 2);
    EXPECT_EQ(IdlePeriod(), 5) << "each period starts the count again";
    EXPECT_EQ(child.ticks, 3);
}

TEST(FreeResources, FreeResourcesAreAShareOfTheQuota) {
    SetFreeResourcesSource(nullptr);
    for (UINT kind : {GFSR_USERRESOURCES, GFSR_GDIRESOURCES}) {
        UINT free = GetFreeSystemResources(kind);
        EXPECT_GE(free, 1u);
        EXPECT_LE(free, 100u);
    }
}

}  // namespace

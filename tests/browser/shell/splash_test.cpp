// Tests of the splash window.
#include <gtest/gtest.h>

#include "browser/shell/app.h"
#include "browser/shell/splash.h"

namespace {

// Shows the splash with the no-splash switch set, expecting no window, and then cleared, expecting
// a visible topmost window that Splash_Close destroys.
TEST(Splash, ShowsCentredAndCloses_NoSplashShowsNothing) {
    App.instance = GetModuleHandleA(nullptr);
    Splash_SetNoSplash(1);
    Splash_Show();
    EXPECT_EQ(Splash_Window(), nullptr);

    Splash_SetNoSplash(0);
    Splash_Show();
    HWND splash = Splash_Window();
    ASSERT_NE(splash, nullptr);
    HBITMAP bitmap =
        (HBITMAP)LoadImageA(App.instance, MAKEINTRESOURCEA(352), IMAGE_BITMAP, 0, 0, 0);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info;
    GetObjectA(bitmap, sizeof info, &info);
    DeleteObject(bitmap);
    RECT r;
    GetWindowRect(splash, &r);
    EXPECT_EQ(r.right - r.left, info.bmWidth + 2);
    EXPECT_EQ(r.bottom - r.top, info.bmHeight + 2);
    // The corner is placed by the bitmap's width alone, without the two extra pixels: a 320-pixel
    // bitmap on a 1920-pixel screen gives 960 - 160 = 800, not 799.
    EXPECT_EQ(r.left, GetSystemMetrics(SM_CXSCREEN) / 2 - info.bmWidth / 2);
    EXPECT_EQ(r.top, GetSystemMetrics(SM_CYSCREEN) / 2 - info.bmHeight / 2);
    EXPECT_TRUE(GetWindowLongA(splash, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(IsWindowVisible(splash));
    Splash_Close();
    EXPECT_FALSE(IsWindow(splash));
    EXPECT_EQ(Splash_Window(), nullptr);
}

}  // namespace

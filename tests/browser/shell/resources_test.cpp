// Tests of the program's resources.
#include <windows.h>
#include <gtest/gtest.h>

namespace {

// Loads two icons, two cursors and a bitmap by number from the running module itself, so it passes
// only when the test executable was linked with these resources and the bitmap measures 320 by
// 160.
TEST(Resources, IconsCursorsAndSplashLoad) {
    HINSTANCE self = GetModuleHandleA(nullptr);
    EXPECT_NE(LoadIconA(self, MAKEINTRESOURCEA(32528)), nullptr);
    EXPECT_NE(LoadIconA(self, MAKEINTRESOURCEA(32529)), nullptr);
    EXPECT_NE(LoadCursorA(self, MAKEINTRESOURCEA(325)), nullptr);
    EXPECT_NE(LoadCursorA(self, MAKEINTRESOURCEA(326)), nullptr);
    HBITMAP splash = LoadBitmapA(self, MAKEINTRESOURCEA(352));
    ASSERT_NE(splash, nullptr);
    BITMAP bm;
    ASSERT_EQ(GetObjectA(splash, sizeof bm, &bm), (int)sizeof bm);
    EXPECT_EQ(bm.bmWidth, 320);
    EXPECT_EQ(bm.bmHeight, 160);
    DeleteObject(splash);
}

}  // namespace

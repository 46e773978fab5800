// The blank button face and the DLL's exports as a caller binds them.
#include <gtest/gtest.h>

#include "tarvikutil2_dll.h"

namespace {

// A 10 x 8 button: F face (or selection), K window frame, H button highlight, S button shadow.
const char* const kButton10x8[] = {
    "FKKKKKKKKF", "KHHHHHHHSK", "KHFFFFFSSK", "KHFFFFFSSK",
    "KHFFFFFSSK", "KHSSSSSSSK", "KSSSSSSSSK", "FKKKKKKKKF",
};

// Letters without a case of their own, here F, take the default branch. Only that colour depends
// on highlighted, so the frame, highlight and shadow are expected to be the same in both states.
COLORREF ColourOf(char c, bool highlighted) {
    switch (c) {
        case 'K':
            return GetSysColor(COLOR_WINDOWFRAME);
        case 'H':
            return GetSysColor(COLOR_BTNHIGHLIGHT);
        case 'S':
            return GetSysColor(COLOR_BTNSHADOW);
        default:
            return GetSysColor(highlighted ? COLOR_HIGHLIGHT : COLOR_BTNFACE);
    }
}

}  // namespace

TEST(Exports, BoundByTheirUndecoratedNames) {
    const Tarvikutil2& dll = Dll();
    ASSERT_NE(dll.module, nullptr) << "tarvikutil2.dll did not load";
    EXPECT_NE(dll.GetDibGlobalHandle, nullptr);
    EXPECT_NE(dll.CreateDibPalette, nullptr);
    EXPECT_NE(dll.DibToBitmap, nullptr);
    EXPECT_NE(dll.PaintBitmap, nullptr);
    EXPECT_NE(dll.DrawBlankButton, nullptr);
    EXPECT_NE(dll.IconExtract, nullptr);
    EXPECT_NE(dll.IconCreateIcon, nullptr);
    EXPECT_NE(dll.IconFree, nullptr);
    // A fatal check, because the next line calls through the pointer.
    ASSERT_NE(dll.Wep, nullptr);
    EXPECT_EQ(dll.Wep(0), 1);
    // GetProcAddress matches export names exactly, so null here shows that the stdcall form with
    // its argument-size suffix is not exported beside the plain name.
    EXPECT_EQ(GetProcAddress(dll.module, "ICONFREE@4"), nullptr);
}

TEST(Button, EdgesAndCornersAroundTheFace) {
    const COLORREF outside = RGB(255, 0, 255);
    for (bool highlighted : {false, true}) {
        SCOPED_TRACE(highlighted ? "highlighted" : "plain");
        // The button at 2,3 covers x 2 to 11 and y 3 to 10. Rows 2 and 11 and columns 1 and 12 are
        // thus the first pixels beyond it and must keep the outside colour. The corners marked F
        // lie within the button and must be painted.
        Canvas canvas(14, 12, outside);
        Dll().DrawBlankButton(canvas.Dc(), 2, 3, 10, 8, highlighted ? 1 : 0);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 10; ++x)
                EXPECT_EQ(canvas.At(2 + x, 3 + y), ColourOf(kButton10x8[y][x], highlighted))
                    << "at " << x << "," << y << " ('" << kButton10x8[y][x] << "')";
        for (int x = 0; x < 14; ++x) {
            EXPECT_EQ(canvas.At(x, 2), outside);
            EXPECT_EQ(canvas.At(x, 11), outside);
        }
        for (int y = 0; y < 12; ++y) {
            EXPECT_EQ(canvas.At(1, y), outside);
            EXPECT_EQ(canvas.At(12, y), outside);
        }
    }
}

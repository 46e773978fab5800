// What the drawing exports draw, kept as an image to look at: build/test-artifacts/bitmaps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "bitmaps/tarvikutil2.h"
#include "tarvikutil2_dll.h"

TEST(Sheet, DrawingExportsRendered) {
    Canvas canvas(280, 80, RGB(255, 255, 255));
    // Buttons: plain, highlighted, and the smallest with all its edges.
    Dll().DrawBlankButton(canvas.Dc(), 10, 10, 80, 24, 0);
    Dll().DrawBlankButton(canvas.Dc(), 100, 10, 80, 24, 1);
    Dll().DrawBlankButton(canvas.Dc(), 10, 44, 10, 8, 0);
    // A bitmap copied and stretched to twice its size.
    HGLOBAL dib = Dll().GetDibGlobalHandle("pal8.bmp");
    ASSERT_NE(dib, nullptr);
    HPALETTE palette = Dll().CreateDibPalette(dib);
    HBITMAP bitmap = Dll().DibToBitmap(dib, palette);
    RECT source = {0, 0, 40, 20}, same = {30, 44, 70, 64}, wide = {80, 44, 160, 74};
    EXPECT_TRUE(Dll().PaintBitmap(canvas.Dc(), &same, bitmap, &source, palette));
    EXPECT_TRUE(Dll().PaintBitmap(canvas.Dc(), &wide, bitmap, &source, palette));
    DeleteObject(bitmap);
    DeleteObject(palette);
    GlobalFree(dib);
    // Icons: a 32 x 32 image and a 64 x 64 one brought to the system size.
    int x = 190;
    for (auto [file, index] : {std::pair{"ne_three.exe", 0}, std::pair{"ne_kinds.exe", 1}}) {
        HGLOBAL set = nullptr;
        HICON icon = nullptr;
        ASSERT_EQ(Dll().IconExtract(file, &set, index), ICON_OK);
        ASSERT_EQ(Dll().IconCreateIcon(GetModuleHandleA(nullptr), set, &icon), ICON_OK);
        EXPECT_TRUE(DrawIcon(canvas.Dc(), x, 10, icon));
        DestroyIcon(icon);
        Dll().IconFree(set);
        x += GetSystemMetrics(SM_CXICON) + 8;
    }
    std::string path = canvas.Save("sheet.png");
    EXPECT_FALSE(path.empty() && std::getenv("BITMAPS_ARTIFACTS")) << "the sheet was not written";
    if (!path.empty()) RecordProperty("sheet", path);
}

// tarvikutil2.dll as an outside caller sees it: loaded by name, its exports found by name.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct Tarvikutil2 {
    HMODULE module = nullptr;
    HGLOBAL(WINAPI* GetDibGlobalHandle)(LPCSTR) = nullptr;
    HPALETTE(WINAPI* CreateDibPalette)(HGLOBAL) = nullptr;
    HBITMAP(WINAPI* DibToBitmap)(HGLOBAL, HPALETTE) = nullptr;
    BOOL(WINAPI* PaintBitmap)(HDC, LPRECT, HBITMAP, LPRECT, HPALETTE) = nullptr;
    void(WINAPI* DrawBlankButton)(HDC, int, int, int, int, int) = nullptr;
    int(WINAPI* IconExtract)(LPCSTR, HGLOBAL*, int) = nullptr;
    int(WINAPI* IconCreateIcon)(HINSTANCE, HGLOBAL, HICON*) = nullptr;
    int(WINAPI* IconFree)(HGLOBAL) = nullptr;
    int(WINAPI* Wep)(int) = nullptr;
};

// Loaded once for the whole program; every export is non-null when the DLL loaded.
const Tarvikutil2& Dll();

// A 32-bit top-down DIB section in a memory DC, filled with one colour, for GetPixel checks.
class Canvas {
  public:
    Canvas(int width, int height, COLORREF fill);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    HDC Dc() const { return dc_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // Writes the canvas as a PNG under the artifacts directory; the path, or "" without one.
    std::string Save(const char* name) const;

  private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_, old_;
    void* bits_;
};

// The colour of a pixel of a device bitmap.
COLORREF BitmapPixel(HBITMAP bitmap, int x, int y);

std::vector<uint8_t> ReadBytes(const char* path);
bool WriteBytes(const char* path, const std::vector<uint8_t>& data);

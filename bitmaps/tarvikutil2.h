// tarvikutil2.dll: DIB, palette, painting and icon functions for other programs. The exports
// are bound by name (undecorated, stdcall); the caller owns what they return.
#pragma once
#include <windows.h>

// Outcome of the icon functions.
enum IconResult : int {
    ICON_OK = 0,
    ICON_NO_LOCK = 1,       // a memory block could not be locked
    ICON_NULL_SET = 2,      // ICONFREE was given a 0 handle
    ICON_NO_MEMORY = 3,     // memory, a device context or a bitmap could not be had
    ICON_NO_BITMAP = 4,     // a bitmap could not be read or the icon could not be created
    ICON_NO_FILE = 5,       // the file could not be opened
    ICON_READ_ERROR = 6,    // a read or seek failed, or an offset points beyond the file's end
    ICON_NO_RESOURCES = 7,  // no resource table, or its alignment shift is above 16
    ICON_NOT_NE = 8,        // no "MZ" signature, or no "NE" signature at the new header
    ICON_NOT_WINDOWS = 9,   // the new header's place is out of range, or not a Windows program
    ICON_BAD_VERSION = 10,  // needs Windows below 3.0 or above the running one
    ICON_NOT_FOUND = 11,    // no icon image at the requested index
};

// Kinds of icon image, by the image's width, height and bits per pixel.
enum IconKind : WORD {
    ICON_KIND_NONE = 0,  // anything else: skipped, not counted
    ICON_KIND_32X16_MONO = 1,
    ICON_KIND_32X32_MONO = 2,  // never returned: passing one sends the index to 0
    ICON_KIND_32X32_16 = 3,
    ICON_KIND_64X64_16 = 5,
};

// The block that ICONEXTRACT hands to its caller, who gives it back to ICONFREE. Packed, with
// 32-bit bitmap handles (16-bit ones made 16-byte entries with the offset at +12):
//   0        count of entries (ICONEXTRACT makes one)
//   2 + 20i  entry i: +0 kind, +2 width, +4 height, +6 planes, +7 bits per pixel,
//            +8 mask bitmap (monochrome AND mask), +12 colour bitmap (screen-compatible XOR
//            image), +16 file offset of the image's resource data
#pragma pack(push, 1)
struct IconSetEntry {
    WORD kind;
    WORD width;
    WORD height;
    BYTE planes;
    BYTE bitsPixel;
    HBITMAP mask;
    HBITMAP colour;
    DWORD fileOffset;
};
struct IconSet {
    WORD count;
    IconSetEntry entry[1];
};
#pragma pack(pop)
static_assert(sizeof(IconSetEntry) == 20 && sizeof(IconSet) == 22, "IconSet layout");

extern "C" {
// A .BMP file as a moveable, unlocked global block holding a packed DIB; 0 on any failure.
HGLOBAL WINAPI GETDIBGLOBALHANDLE(LPCSTR file);
// A palette of the DIB's colour table; 0 for a 0 handle or a DIB without colour table.
HPALETTE WINAPI CREATEDIBPALETTE(HGLOBAL dib);
// A screen-compatible bitmap of the DIB, made with the palette realised when one is given.
HBITMAP WINAPI DIBTOBITMAP(HGLOBAL dib, HPALETTE palette);
// Copies (equal sizes) or stretches the bitmap's source rectangle onto the destination.
BOOL WINAPI PAINTBITMAP(HDC dc, LPRECT dest, HBITMAP bitmap, LPRECT source, HPALETTE palette);
// A blank three-dimensional button face in the system colours read when the DLL loaded.
void WINAPI DRAWBLANKBUTTON(HDC dc, int x, int y, int width, int height, int highlighted);
// The n-th recognised icon image of a Windows (NE) executable as an IconSet.
int WINAPI ICONEXTRACT(LPCSTR file, HGLOBAL* set, int index);
// An icon of the system icon size from the set's first entry.
int WINAPI ICONCREATEICON(HINSTANCE instance, HGLOBAL set, HICON* icon);
// Deletes the set's bitmaps and frees it.
int WINAPI ICONFREE(HGLOBAL set);
int WINAPI WEP(int exitCode);
}

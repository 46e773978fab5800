// Writing an image as a Windows BMP file (wallpaper, the viewer's Save As).
#pragma once
#include <windows.h>

// Writes the header (40 bytes and its colour table) and bits to the path: 1, or 0 after
// reporting why nothing (or not all) was written.
int BMP_Write(const char* path, const BITMAPINFO* info, const void* bits);

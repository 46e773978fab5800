// The bitmap DLL loaded by name for its tests, its exports bound, and the canvases, pixels and
// files the tests check its output with.
#include "tarvikutil2_dll.h"

#include <initguid.h>
#include <wincodec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// The function-local static runs the lambda on the first call, and later calls return the same
// struct. When the DLL cannot be loaded, the struct comes back with module and the export pointers
// null, so a caller must know the load succeeded before it calls through them.
const Tarvikutil2& Dll() {
    static Tarvikutil2 dll = [] {
        Tarvikutil2 d;
        d.module = LoadLibraryA("tarvikutil2.dll");
        if (!d.module) return d;
        // The target type comes from the field passed in, so the field's declaration in the header
        // alone fixes the signature and calling convention. A name that is not found stores null.
        auto find = [&](auto& fn, const char* name) {
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(
                reinterpret_cast<void*>(GetProcAddress(d.module, name)));
        };
        // GetProcAddress compares names case-sensitively, so these must stay in upper case as the
        // DLL exports them.
        find(d.GetDibGlobalHandle, "GETDIBGLOBALHANDLE");
        find(d.CreateDibPalette, "CREATEDIBPALETTE");
        find(d.DibToBitmap, "DIBTOBITMAP");
        find(d.PaintBitmap, "PAINTBITMAP");
        find(d.DrawBlankButton, "DRAWBLANKBUTTON");
        find(d.IconExtract, "ICONEXTRACT");
        find(d.IconCreateIcon, "ICONCREATEICON");
        find(d.IconFree, "ICONFREE");
        find(d.Wep, "WEP");
        return d;
    }();
    return dll;
}

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 at the top. Save hands the bits to the encoder as they lie, and
    // it takes rows from the top down, so a positive height would turn the image upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    // The section owns the memory behind bits_, which stays valid until bitmap_ is deleted.
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = static_cast<HBITMAP>(SelectObject(dc_, bitmap_));
    RECT all = {0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
}

Canvas::~Canvas() {
    // A bitmap cannot be deleted while it is selected into a DC, so the original one goes back
    // first.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

// PNG through the system's imaging codecs, so that the image can be looked at anywhere.
std::string Canvas::Save(const char* name) const {
    const char* dir = std::getenv("BITMAPS_ARTIFACTS");
    if (!dir || !*dir) return "";
    // Each missing directory of the path in turn: a fresh checkout has no build/test-artifacts.
    const std::string folder = dir;
    // The search starts at 1 so that a leading slash gives no empty name. For
    // "build/test-artifacts/bitmaps" the loop makes "build" and "build/test-artifacts", and the
    // call after it makes the last. Results are ignored because an existing directory also reports
    // failure.
    for (size_t at = folder.find_first_of("/\\", 1); at != std::string::npos;
         at = folder.find_first_of("/\\", at + 1))
        CreateDirectoryA(folder.substr(0, at).c_str(), nullptr);
    CreateDirectoryA(dir, nullptr);
    std::string path = folder + "/" + name;
    std::wstring wide(path.begin(), path.end());
    // GDI may still hold batched drawing calls, and bits_ is read directly below, so they must be
    // finished first.
    GdiFlush();
    // Only a successful call, S_FALSE included, may be paired with CoUninitialize. It fails when
    // the thread already uses another threading model.
    bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    IWICImagingFactory* factory = nullptr;
    IWICStream* stream = nullptr;
    IWICBitmapEncoder* encoder = nullptr;
    IWICBitmapFrameEncode* frame = nullptr;
    WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGR;
    // The chain stops at the first failure and leaves the later pointers null, which the releases
    // below test. SetPixelFormat may put a different format into its argument, hence the
    // comparison: the bytes are written unconverted. A 280 x 80 canvas has rows of 1120 bytes,
    // 89600 in all. The frame has to be committed before the encoder.
    bool ok =
        SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
        SUCCEEDED(factory->CreateStream(&stream)) &&
        SUCCEEDED(stream->InitializeFromFilename(wide.c_str(), GENERIC_WRITE)) &&
        SUCCEEDED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, &encoder)) &&
        SUCCEEDED(encoder->Initialize(stream, WICBitmapEncoderNoCache)) &&
        SUCCEEDED(encoder->CreateNewFrame(&frame, nullptr)) &&
        SUCCEEDED(frame->Initialize(nullptr)) && SUCCEEDED(frame->SetSize(width_, height_)) &&
        SUCCEEDED(frame->SetPixelFormat(&format)) && format == GUID_WICPixelFormat32bppBGR &&
        SUCCEEDED(frame->WritePixels(height_, width_ * 4, width_ * height_ * 4,
                                     static_cast<BYTE*>(bits_))) &&
        SUCCEEDED(frame->Commit()) && SUCCEEDED(encoder->Commit());
    // The interfaces must be released while COM is still initialized.
    if (frame) frame->Release();
    if (encoder) encoder->Release();
    if (stream) stream->Release();
    if (factory) factory->Release();
    if (com) CoUninitialize();
    return ok ? path : "";
}

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y) {
    HDC dc = CreateCompatibleDC(nullptr);
    // A bitmap can be in only one DC at a time, so the caller must not have it selected elsewhere.
    HGDIOBJ old = SelectObject(dc, bitmap);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

std::vector<uint8_t> ReadBytes(const char* path) {
    std::vector<uint8_t> data;
    FILE* f = std::fopen(path, "rb");
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!f) return data;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.insert(data.end(), buf, buf + n);
    std::fclose(f);
    return data;
}

bool WriteBytes(const char* path, const std::vector<uint8_t>& data) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    // fclose comes first so that the file is closed even after a short write. It also flushes the
    // buffer, so its failure counts as a failed write.
    return std::fclose(f) == 0 && ok;
}

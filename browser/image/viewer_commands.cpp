// The image viewer's own commands: Save As, Copy, Print, Add to Hotlist and Close; the commands
// it shares with the browser frames go to the window list.
#include <windows.h>

#include <cstring>

#include "browser/core/atom.h"
#include "browser/core/err.h"
#include "browser/core/hotlist.h"
#include "browser/core/mem.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/palette.h"
#include "browser/html/print.h"
#include "browser/html/print_job.h"
#include "browser/image/bmp_write.h"
#include "browser/image/display_info.h"
#include "browser/image/viewer_internal.h"
#include "browser/net/filewriter.h"
#include "browser/resource.h"
#include "browser/services.h"

namespace {

enum { SAVE_KIND_GIF = 4, SAVE_KIND_JPEG = 5, SAVE_CANCELLED = 0xFFFF };

// The extension of the path's file name (after its last dot), or "".
const char* ExtensionOf(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') name = p + 1;
    const char* dot = strrchr(name, '.');
    return dot ? dot : "";
}

bool IsOwnFormat(const ImageViewer* v, const char* extension) {
    if (v->type == VIEWER_GIF) return Str_CaseCmp(extension, ".gif") == 0;
    return Str_CaseCmp(extension, ".jpg") == 0 || Str_CaseCmp(extension, ".jpeg") == 0;
}

bool SameFile(const char* a, const char* b) {
    char fa[MAX_PATH], fb[MAX_PATH];
    if (!GetFullPathNameA(a, MAX_PATH, fa, nullptr) || !GetFullPathNameA(b, MAX_PATH, fb, nullptr))
        return Str_CaseCmp(a, b) == 0;
    return Str_CaseCmp(fa, fb) == 0;
}

void SaveAs(ImageViewer* v) {
    char name[MAX_PATH + 1] = "";
    FileWriter_DownloadName(name, v->url,
                            Atom_Get(v->type == VIEWER_GIF ? "image/gif" : "image/jpeg"));
    if (char* dot = strrchr(name, '.')) *dot = 0;
    // No directory of its own: the dialog starts where the last save went, as every save does.
    int filter = Dlg_SaveFileAs(v->window, nullptr, name, sizeof name,
                                v->type == VIEWER_GIF ? SAVE_KIND_GIF : SAVE_KIND_JPEG,
                                App_LoadString(IDS_SAVE_AS));
    if (filter <= 0 || filter == SAVE_CANCELLED) return;
    Viewer_SaveTo(v, name, sizeof name, filter);
}

// A palette with the entries of the one selected in the context, for the clipboard; null
// when the context has none of its own.
HPALETTE CopyOfSelectedPalette(HDC dc) {
    HPALETTE selected = (HPALETTE)GetCurrentObject(dc, OBJ_PAL);
    UINT count = selected ? GetPaletteEntries(selected, 0, 0, nullptr) : 0;
    LOGPALETTE* block = count ? Palette_AllocLogPalette((int32_t)count) : nullptr;
    if (!block) return nullptr;
    GetPaletteEntries(selected, 0, count, block->palPalEntry);
    HPALETTE copy = CreatePalette(block);
    Mem_Free(block);
    return copy;
}

// A palette of a header's RGB colour table, or null when it has none.
HPALETTE PaletteOfTable(const BITMAPINFO* info) {
    int32_t colors = Image_InfoColors(info);
    if (colors <= 0 || info->bmiHeader.biBitCount > 8) return nullptr;
    LOGPALETTE* block = Palette_AllocLogPalette(colors);
    if (!block) return nullptr;
    for (int32_t i = 0; i < colors; ++i) {
        const RGBQUAD& q = info->bmiColors[i];
        block->palPalEntry[i] = {q.rgbRed, q.rgbGreen, q.rgbBlue, 0};
    }
    HPALETTE palette = CreatePalette(block);
    Mem_Free(block);
    return palette;
}

// On an 8-bit display: a copy of the device bitmap and the display palette it is drawn with.
bool DeviceBitmapForClipboard(ImageViewer* v, HBITMAP* bitmap, HPALETTE* palette) {
    if (!v->device_bitmap) return false;
    *bitmap = (HBITMAP)CopyImage(v->device_bitmap, IMAGE_BITMAP, 0, 0, 0);
    HDC dc = GetDC(nullptr);
    HPALETTE old = dc ? (HPALETTE)GetCurrentObject(dc, OBJ_PAL) : nullptr;
    if (dc && Palette_Select(dc)) *palette = CopyOfSelectedPalette(dc);
    if (dc) {
        SelectPalette(dc, old, FALSE);
        ReleaseDC(nullptr, dc);
    }
    return *bitmap != nullptr;
}

// Elsewhere: a packed DIB (the header, the colour table it declares, the rows).
HGLOBAL PackedDib(const ImageViewer* v) {
    const BITMAPINFOHEADER& h = v->header->bmiHeader;
    const uint64_t row = (((uint64_t)v->width * h.biBitCount + 31) / 32) * 4;
    const uint64_t table = (uint64_t)Image_InfoColors(v->header) * sizeof(RGBQUAD);
    const uint64_t size = sizeof(BITMAPINFOHEADER) + table + row * (uint64_t)v->height;
    if (size > 0x7FFFFFFF) return nullptr;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, (SIZE_T)size);
    uint8_t* p = block ? static_cast<uint8_t*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return nullptr;
    }
    memcpy(p, v->header, sizeof(BITMAPINFOHEADER) + (size_t)table);
    memcpy(p + sizeof(BITMAPINFOHEADER) + table, v->bits, (size_t)(row * (uint64_t)v->height));
    GlobalUnlock(block);
    return block;
}

// The header the printer draws with: RGB colours whatever the display.
BITMAPINFO* PrintHeader(const ImageViewer* v) {
    if (App.display_depth != 8) return nullptr;
    BITMAPINFO* info = Image_MakeRgbInfo(v->width, v->height, false, nullptr, -1);
    if (!info) return nullptr;
    for (int i = 0; i < PALETTE_CUBE_SIZE; ++i)
        info->bmiColors[i] = {(BYTE)(51 * (i % 6)), (BYTE)(51 * (i / 6 % 6)), (BYTE)(51 * (i / 36)),
                              0};
    info->bmiColors[PALETTE_BACKGROUND] = {255, 255, 255, 0};
    return info;
}

// The start and length of the image's room along one axis of the page.
void PageRoom(int32_t page, int32_t per_inch, float before, float after, int32_t* start,
              int32_t* length) {
    *start = (int32_t)(before * (float)per_inch);
    *length = page - *start - (int32_t)(after * (float)per_inch);
    if (*length <= 0) {
        *start = 0;
        *length = page;
    }
}

}  // namespace

int Viewer_SaveTo(ImageViewer* v, char* path, size_t size, int filter) {
    if (!v || !path || !path[0]) return 0;
    const char* extension = ExtensionOf(path);
    if (!IsOwnFormat(v, extension) && Str_CaseCmp(extension, ".bmp") != 0) {
        const char* add = filter == 2 ? ".BMP" : v->type == VIEWER_GIF ? ".GIF" : ".JPG";
        if (strlen(path) + strlen(add) >= size) {
            Err_Report(v->context, IDS_UNABLE_TO_SAVE, path, nullptr);
            return 0;
        }
        strcat(path, add);
        extension = ExtensionOf(path);
    }
    if (SameFile(path, v->path)) return 1;
    if (Str_CaseCmp(extension, ".bmp") == 0) return BMP_Write(path, v->header, v->bits);
    if (Util_CopyFile(v->path, path) != 0) {
        Err_Report(v->context, IDS_UNABLE_TO_SAVE, path, nullptr);
        return 0;
    }
    return 1;
}

int Viewer_Copy(ImageViewer* v) {
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    HGLOBAL dib = nullptr;
    bool made = App.display_depth == 8 ? DeviceBitmapForClipboard(v, &bitmap, &palette)
                                       : (dib = PackedDib(v)) != nullptr;
    if (made && !bitmap) palette = PaletteOfTable(v->header);
    if (!made) {
        if (palette) DeleteObject(palette);
        Err_Report(v->context, ERR_NO_MEMORY, nullptr, nullptr);
        return 0;
    }
    if (!OpenClipboard(v->window)) {
        if (bitmap) DeleteObject(bitmap);
        if (palette) DeleteObject(palette);
        if (dib) GlobalFree(dib);
        return 0;
    }
    EmptyClipboard();
    // The clipboard owns what it was given from here on.
    if (bitmap) SetClipboardData(CF_BITMAP, bitmap);
    if (dib) SetClipboardData(CF_DIB, dib);
    if (palette) SetClipboardData(CF_PALETTE, palette);
    CloseClipboard();
    return 1;
}

void Viewer_Print(ImageViewer* v) {
    HDC printer = Print_GetPrinterDC(v->context, v->window);
    if (!printer) return;
    const int32_t per_x = GetDeviceCaps(printer, LOGPIXELSX),
                  per_y = GetDeviceCaps(printer, LOGPIXELSY);
    const PageSetup& page = Prefs.page_setup;
    int32_t left, top, room_w, room_h;
    PageRoom(GetDeviceCaps(printer, HORZRES), per_x, page.margin_left, page.margin_right, &left,
             &room_w);
    PageRoom(GetDeviceCaps(printer, VERTRES), per_y, page.margin_top, page.margin_bottom, &top,
             &room_h);
    BITMAPINFO* own = PrintHeader(v);
    const BITMAPINFO* info = own ? own : v->header;
    DOCINFOA doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = URL_ShortForDisplay(v->url);  // as the title: no login password
    if (StartDocA(printer, &doc) > 0) {
        StartPage(printer);
        IntersectClipRect(printer, left, top, left + room_w, top + room_h);
        // One image pixel is one point.
        StretchDIBits(printer, left, top, v->width * per_x / 72, v->height * per_y / 72, 0, 0,
                      v->width, v->height, v->bits, info, DIB_RGB_COLORS, SRCCOPY);
        EndPage(printer);
        EndDoc(printer);
    }
    Mem_Free(own);
    DeleteDC(printer);
    if (PRINTDLGA* setup = Print_SetupRecord()) setup->hDC = nullptr;
}

int Viewer_OnCommand(ImageViewer* v, int id) {
    switch (id) {
        case CMD_CLOSE:
            PostMessageA(v->window, WM_CLOSE, 0, 0);
            return 1;
        case CMD_SAVE_AS:
            SaveAs(v);
            return 1;
        case CMD_PRINT:
            Viewer_Print(v);
            return 1;
        case CMD_COPY:
            Viewer_Copy(v);
            return 1;
        case CMD_ADD_CURRENT:
            if (!Hotlist_AddItem(v->url, v->url))
                Err_Report(v->context, IDS_HOTLIST_DUPLICATE, nullptr, nullptr);
            return 1;
        default:
            return WinList_WindowCommand(v->window, id);
    }
}

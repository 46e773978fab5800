// The image viewer: the converter that downloads a GIF or JPEG document to a file, the table of
// open viewers by URL, and the decode that precedes the window.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <ctime>

#include "browser/core/atom.h"
#include "browser/core/err.h"
#include "browser/core/ghist.h"
#include "browser/core/hash.h"
#include "browser/core/mem.h"
#include "browser/core/request.h"
#include "browser/core/str.h"
#include "browser/core/window.h"
#include "browser/html/palette.h"
#include "browser/image/display_info.h"
#include "browser/image/gif_stream.h"
#include "browser/image/image_strings.h"
#include "browser/image/jpeg_stream.h"
#include "browser/image/viewer_internal.h"
#include "browser/net/filewriter.h"
#include "browser/resource.h"
#include "browser/services.h"

namespace {

// Carries each viewed image from download to window in one record. ViewerPresent builds the record
// and hands it to a file writer; when the writer ends, Viewer_OnDownloaded passes it to
// Viewer_Open, which enters it in this table, decodes the file and opens the window. Before it is
// in the table, FreeRecord is enough to drop it; afterwards Viewer_Free must be used, as that also
// removes the table entry and the temporary file. The table is made at the first download and
// lasts until ViewerDestroyAll.
HashTable* s_viewers;  // key: URL, data: the ImageViewer
int32_t s_position;    // of Viewer_EnumWindows
// Empty until the window class is registered, so it also serves as the flag for that.
char s_className[80];

ImageViewer* At(int32_t index) {
    int32_t data = 0;
    if (Hash_GetByIndex(s_viewers, index, nullptr, nullptr, &data) < 0) return nullptr;
    return reinterpret_cast<ImageViewer*>((intptr_t)data);
}

// Searches by record and not by URL, so a second record for the same URL does not find the first
// one's entry.
int32_t IndexOf(ImageViewer* viewer) {
    if (!s_viewers) return -1;
    return Hash_FindData(s_viewers, nullptr, nullptr, (int32_t)(intptr_t)viewer);
}

bool RegisterClassOnce() {
    if (s_className[0]) return true;
    snprintf(s_className, sizeof s_className, "%s_Viewer", App.short_name ? App.short_name : "");
    WNDCLASSA c = {};
    c.style = CS_HREDRAW | CS_VREDRAW;
    c.lpfnWndProc = Viewer_WndProc;
    c.cbWndExtra = sizeof(LONG_PTR);
    c.hInstance = App.instance;
    c.hIcon = LoadIconA(App.instance, MAKEINTRESOURCEA(IDI_NAVORA));
    c.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // IDC_ARROW
    c.hbrBackground = (HBRUSH)(intptr_t)(COLOR_APPWORKSPACE + 1);
    c.lpszMenuName = MAKEINTRESOURCEA(IDM_VIEWER_MENU);
    c.lpszClassName = s_className;
    // A class that already exists counts as success. On other failures the name is emptied again,
    // so the next call retries and Viewer_IsViewerWindow keeps answering 0.
    if (!RegisterClassA(&c) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        s_className[0] = 0;
        return false;
    }
    return true;
}

// Frees memory and the bitmap only; the file on disk and the table entry are left to the caller.
void FreeRecord(ImageViewer* v) {
    if (!v) return;
    if (v->device_bitmap) DeleteObject(v->device_bitmap);
    Mem_Free(v->bits);
    Mem_Free(v->header);
    Mem_Free(v->path);
    Mem_Free(v->context);
    Mem_Free(v);
}

// The whole file in a Mem block, or null: reported when memory ran out, silent when the file
// cannot be read.
uint8_t* ReadWhole(ImageViewer* v, uint32_t* length) {
    FILE* f = fopen(v->path, "rb");
    if (!f) return nullptr;
    long size = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    if (size < 0 || fseek(f, 0, SEEK_SET) != 0) {
        fclose(f);
        return nullptr;
    }
    // The extra byte keeps the request above zero for an empty file.
    uint8_t* data = static_cast<uint8_t*>(Mem_AllocRaw((uint32_t)size + 1));
    if (!data) {
        fclose(f);
        Err_Report(v->loading_window, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    // A short read is not an error: the length handed back is what was really read, and the
    // decoder works with that.
    size_t got = fread(data, 1, (size_t)size, f);
    fclose(f);
    *length = (uint32_t)got;
    return data;
}

// A logical palette of the decoder's colour table, or null (reported).
HPALETTE PaletteOf(const RGBQUAD* colors) {
    LOGPALETTE* block = Palette_AllocLogPalette(256);
    HPALETTE palette = nullptr;
    if (block) {
        for (int i = 0; i < 256; ++i)
            block->palPalEntry[i] = {colors[i].rgbRed, colors[i].rgbGreen, colors[i].rgbBlue, 0};
        palette = CreatePalette(block);
        // CreatePalette has copied the entries, so the block can go at once.
        Mem_Free(block);
    }
    if (!palette) Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
    return palette;
}

// On failure bits or header stays null, which Viewer_Open takes as nothing to show.
void DecodeGif(ImageViewer* v, const uint8_t* data, uint32_t length) {
    int32_t width = 0, height = 0, transparent = -1;
    RGBQUAD colors[256] = {};
    v->bits = GIF_DecodeMemory(data, length, &width, &height, colors, &transparent);
    if (!v->bits) return;
    // At 8 bits the pixels are indices into the cube, so the GIF's own colours are not needed for
    // the header; at other depths they go in through a palette that lives only while the header is
    // built.
    if (App.display_depth == 8) {
        v->header = Image_MakePalIndexInfo(width, height, false);
        // The decoder gives transparent pixels the cube's transparent entry on these displays.
        if (transparent != -1) transparent = GIF_CUBE_TRANSPARENT_INDEX;
    } else if (HPALETTE palette = PaletteOf(colors)) {
        v->header = Image_MakeRgbInfoBg(width, height, false, palette, transparent);
        DeleteObject(palette);
    }
    v->width = width;
    v->height = height;
    v->transparent = transparent;
}

// The decode and the header are chosen together by display depth, because the header must describe
// the very form the bits are in.
void DecodeJpeg(ImageViewer* v, const uint8_t* data, uint32_t length) {
    int32_t width = 0, height = 0;
    if (App.display_depth == 4) {
        v->bits = JPEG_DecodeMemory16(data, length, &width, &height);
        if (v->bits) v->header = Image_MakeVgaInfo(width, height);
    } else if (App.display_depth == 8) {
        v->bits = JPEG_DecodeMemory256(data, length, &width, &height);
        if (v->bits) v->header = Image_MakePalIndexInfo(width, height, false);
    } else {
        v->bits = JPEG_DecodeMemoryRgb(data, length, &width, &height);
        if (v->bits) v->header = Image_Make24Info(width, height);
    }
    v->width = width;
    v->height = height;
    v->transparent = -1;
}

Stream* ViewerPresent(WindowContext* window, Request* request, void*, Atom type, Atom, Stream*) {
    const char* name = Atom_Name(type);
    int16_t kind = !name                             ? 0
                   : strcmp(name, "image/gif") == 0  ? VIEWER_GIF
                   : strcmp(name, "image/jpeg") == 0 ? VIEWER_JPEG
                                                     : 0;
    if (!kind || !request) return nullptr;
    if (!s_viewers && !(s_viewers = Hash_New())) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    if (!RegisterClassOnce()) return nullptr;
    ImageViewer* v = static_cast<ImageViewer*>(Mem_Alloc(sizeof(ImageViewer)));
    char* path = static_cast<char*>(Mem_Alloc(MAX_PATH + 1));
    WindowContext* context = static_cast<WindowContext*>(Mem_Alloc(sizeof(WindowContext)));
    // All three blocks are requested before the check, so one failure frees whichever of them were
    // had.
    if (!v || !path || !context) {
        Mem_Free(v);
        Mem_Free(path);
        Mem_Free(context);
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return nullptr;
    }
    v->path = path;
    v->context = context;
    context->kept.socket = -1;
    v->loading_window = window;
    v->type = kind;
    v->transparent = -1;
    if (request->save_to_name) {
        // The data already lies in the user's own file: the viewer shows that one.
        Str_CopyN(path, request->save_to_name, MAX_PATH);
        // This mark keeps Viewer_Free from deleting the user's file.
        v->own_file = 1;
        request->download_target = nullptr;
    } else {
        char directory[MAX_PATH + 1] = "";
        // With a unique number of 0, GetTempFileNameA also creates the file, so it exists on disk
        // before the writer starts.
        if (!GetTempPathA(sizeof directory, directory) ||
            !GetTempFileNameA(directory, "A", 0, path)) {
            Err_Report(window, IDS_UNABLE_TO_SAVE, directory, nullptr);
            FreeRecord(v);
            return nullptr;
        }
        // The request borrows the record's path, so the pointer is cleared below before a failed
        // start frees the record.
        request->download_target = path;
    }
    // From here the record belongs to the callback: Viewer_OnDownloaded either frees it or passes
    // it on.
    Stream* writer = FileWriter_NewWithCallback(window, request, v, type, Viewer_OnDownloaded);
    if (!writer) {
        if (!v->own_file) DeleteFileA(path);
        request->download_target = nullptr;
        FreeRecord(v);
    }
    return writer;
}

// Returns 1 only when a live window was brought forward; a record whose window is missing or gone
// counts as no viewer.
int ViewerActivate(const char* url) {
    if (!s_viewers || !url) return 0;
    int32_t data = 0;
    if (Hash_Find(s_viewers, url, nullptr, &data) < 0) return 0;
    ImageViewer* v = reinterpret_cast<ImageViewer*>((intptr_t)data);
    if (!v || !v->window || !IsWindow(v->window)) return 0;
    // A window is disabled while, for example, a modal dialog it owns is open, so that case takes
    // the other call.
    if (IsWindowEnabled(v->window))
        WinList_Activate(v->window);
    else
        WinList_ActivateOwned(v->window);
    return 1;
}

// Pass nonzero to start and 0 to go on, until null comes back. Records without a window are
// stepped over, and the position is shared, so two walks cannot be interleaved.
HWND ViewerEnumWindows(int restart) {
    if (restart)
        s_position = 0;
    else
        ++s_position;
    for (int32_t count = Hash_Count(s_viewers); s_position < count; ++s_position) {
        ImageViewer* v = At(s_position);
        if (v && v->window) return v->window;
    }
    return nullptr;
}

void ViewerDestroyAll() {
    // Each window's destruction takes its record out of the table, so the first is taken anew.
    for (int32_t guard = Hash_Count(s_viewers); guard > 0 && Hash_Count(s_viewers) > 0; --guard) {
        ImageViewer* v = At(0);
        if (v && v->window && IsWindow(v->window))
            DestroyWindow(v->window);
        else
            Viewer_Free(v);
    }
    Hash_Delete(s_viewers);
    s_viewers = nullptr;
}

}  // namespace

const char* Viewer_ClassName() { return s_className; }

int Viewer_IsViewerWindow(HWND window) {
    char name[80];
    // Window class names ignore case, and so does this comparison; before registration the answer
    // is 0.
    return window && s_className[0] && GetClassNameA(window, name, sizeof name) &&
                   Str_CaseCmp(name, s_className) == 0
               ? 1
               : 0;
}

// Works for records in or out of the table. The file is deleted before FreeRecord, which frees the
// path that names it.
void Viewer_Free(ImageViewer* viewer) {
    if (!viewer) return;
    int32_t index = IndexOf(viewer);
    if (index >= 0) Hash_DeleteIndex(s_viewers, index);
    if (!viewer->own_file && viewer->path && viewer->path[0]) DeleteFileA(viewer->path);
    FreeRecord(viewer);
}

void Viewer_OnDownloaded(void* record, const char* url, int failed) {
    ImageViewer* v = static_cast<ImageViewer*>(record);
    if (!v) return;
    if (failed) {
        // The writer has deleted its file and reported why.
        FreeRecord(v);
        return;
    }
    // Only a completed download enters the global history.
    GHist_AddVisit(url, url, (uint32_t)time(nullptr));
    Viewer_Open(v, url);
}

// Takes over the record: on every early return it is freed, and otherwise it stays in the table
// with its window. The lookup and the new entry both use the copy in v->url, so they agree on the
// key.
void Viewer_Open(ImageViewer* v, const char* url) {
    if (!v) return;
    Str_CopyN(v->url, url ? url : "", sizeof v->url - 1);
    // Two loads of one URL that ran side by side: the first viewer stays, and comes forward.
    if (ViewerActivate(v->url)) {
        Viewer_Free(v);
        return;
    }
    // The record enters the table before decoding, so a failure from here on needs Viewer_Free to
    // take it out again.
    if (!s_viewers || Hash_Add(s_viewers, v->url, nullptr, (int32_t)(intptr_t)v) != 0) {
        Err_Report(v->loading_window, ERR_NO_MEMORY, nullptr, nullptr);
        Viewer_Free(v);
        return;
    }
    uint32_t length = 0;
    uint8_t* data = ReadWhole(v, &length);
    if (data) {
        if (v->type == VIEWER_GIF)
            DecodeGif(v, data, length);
        else
            DecodeJpeg(v, data, length);
        // The file's bytes are needed only for the decode; the picture lives on in v->bits.
        Mem_Free(data);
    }
    // Nothing that can be shown: no window, and nothing left behind.
    if (!v->bits || !v->header || !Viewer_OpenWindow(v)) Viewer_Free(v);
}

// ---- The table ----

// Until the viewer registers, no image is viewed (no stream) and there are no viewer windows.
SERVICE_PLAIN_DEFAULTS(ViewerServices, VIEWER_SERVICES)

SERVICE_DEFINE_TABLE(ViewerServices, VIEWER_SERVICES, Viewer_SetServices)

void Viewer_Register() {
    // Static storage keeps the filled table valid after this function returns, and it is built
    // only on the first call.
    static const ViewerServices services = [] {
        ViewerServices s = {};
        s.Viewer_Present = ViewerPresent;
        s.Viewer_Activate = ViewerActivate;
        s.Viewer_EnumWindows = ViewerEnumWindows;
        s.Viewer_DestroyAll = ViewerDestroyAll;
        return s;
    }();
    Viewer_SetServices(&services);
}

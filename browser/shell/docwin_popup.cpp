// The document window's popup menu: its items for the element under the right button, and
// their commands, with the image's copy to the clipboard and its use as wallpaper.
#include <cstdio>
#include <cstring>
#include <string>

#include "bookmark/bookmark.h"
#include "browser/core/document.h"
#include "browser/core/err.h"
#include "browser/core/mem.h"
#include "browser/core/nav.h"
#include "browser/core/pool.h"
#include "browser/core/request.h"
#include "browser/core/thread.h"
#include "browser/core/window.h"
#include "browser/html/element.h"
#include "browser/html/hittest.h"
#include "browser/html/palette.h"
#include "browser/image/bmp_write.h"
#include "browser/image/display_info.h"
#include "browser/image/image.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/docwin.h"
#include "browser/shell/docwin_mouse.h"
#include "browser/shell/frame.h"
#include "browser/shell/progress.h"
#include "platform/syscalls/syscalls.h"

// Builds the right button's popup menu and carries out the command chosen from it. The button's
// release finds the element under the point, keeps its index in the window's popup_element and
// shows the menu; the choice comes back later as a separate command, which looks the element up
// again by that index. Link commands build a URL and hand it to navigation, download or the
// bookmarks, while image commands work on the element's image entry. The clipboard and wallpaper
// code share the packed DIB size calculation.
static const Element* PopupElement(const WindowContext* w, int32_t i) {
    return Doc_ElementAt(w ? w->current : nullptr, i);
}

static bool IsImage(const Element* e) {
    return e && (e->kind == ELE_IMAGE || e->kind == ELE_IMAGE_INPUT);
}

// Image maps are left out because their target depends on the point clicked, and a popup command
// has only the element.
static bool IsLink(const Element* e) {
    return e && (e->flags & ELF_LINK) && !(e->flags & (ELF_ISMAP | ELF_USEMAP));
}

// A partial image is not offered for copying or saving: its lower rows are still missing.
static bool IsLoaded(const Element* e) {
    return IsImage(e) && e->image &&
           !(e->image->flags & (IMG_FAILED | IMG_NOT_LOADED | IMG_PARTIAL));
}

HMENU GDOC_BuildPopupMenu(WindowContext* w, int32_t element) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    // Without an element all three flags come out false, which greys everything except the clone
    // and home page items.
    const Element* e = PopupElement(w, element);
    const bool image = IsImage(e), loaded = IsLoaded(e), link = IsLink(e);
    auto add = [menu](int id, const char* text, bool on) {
        AppendMenuA(menu, MF_STRING | (on ? MF_ENABLED : MF_GRAYED), id, text);
    };
    char copy[128];
    lstrcpynA(copy, App_LoadString(IDS_POPUP_COPY_IMAGE), sizeof copy);
    if (image && e->image) {
        char sized[192];
        // The format is a resource string, so every wording of it must take a string and then two
        // longs, in this order. The result goes through a second buffer because snprintf may not
        // read from the buffer it writes.
        snprintf(sized, sizeof sized, App_LoadString(IDS_POPUP_IMAGE_SIZE), copy,
                 (long)e->image->width, (long)e->image->height);
        lstrcpynA(copy, sized, sizeof copy);
    }
    add(CMD_CLONE_WINDOW, App_LoadString(IDS_POPUP_CLONE_WINDOW), true);
    add(CMD_MAKE_HOME, App_LoadString(IDS_POPUP_SET_HOME_PAGE), !link);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(CMD_POPUP_COPY_IMAGE, copy, image && loaded);
    // The complement of the other image items: a failed, missing or partial image can only be
    // loaded, a complete one can be viewed, copied, saved or made the wallpaper.
    add(CMD_POPUP_LOAD_IMAGE, App_LoadString(IDS_POPUP_LOAD_IMAGE), image && !loaded);
    add(CMD_POPUP_VIEW_IMAGE, App_LoadString(IDS_POPUP_VIEW_IMAGE), image && loaded);
    add(CMD_POPUP_SAVE_IMAGE, App_LoadString(IDS_POPUP_SAVE_IMAGE), image && loaded);
    add(CMD_POPUP_WALLPAPER, App_LoadString(IDS_POPUP_WALLPAPER), image && loaded);
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    add(CMD_POPUP_OPEN_LINK, App_LoadString(IDS_POPUP_OPEN_LINK), link);
    add(CMD_POPUP_OPEN_LINK_NEW, App_LoadString(IDS_POPUP_OPEN_LINK_NEW), link);
    add(CMD_POPUP_DOWNLOAD_LINK, App_LoadString(IDS_POPUP_DOWNLOAD_LINK), link);
    add(CMD_POPUP_ADD_LINK, App_LoadString(IDS_POPUP_ADD_LINK), link);
    return menu;
}

void GDOC_OnRButtonUp(HWND doc, int x, int y) {
    WindowContext* w = Win_GetRecord(doc);
    if (Progress_GetLevel(w) > 1) {
        MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    Document* d = w ? w->current : nullptr;
    if (!d || !d->elements || d->element_count <= 0) return;
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    w->mouse_flag = 0;
    // Forgetting the hovered element makes the next mouse move treat the link as new; otherwise
    // Hover would return early and leave the arrow over it.
    d->element_under_mouse = -1;
    // Client point plus scroll position gives the page point: y 10 in a view scrolled down by 300
    // is 310.
    w->popup_element =
        Hit_PopupElement(d, (int32_t)((int64_t)x + w->h_pos), (int32_t)((int64_t)y + w->v_pos));
    HMENU menu = GDOC_BuildPopupMenu(w, w->popup_element);
    if (!menu) return;
    POINT screen = {x, y};
    ClientToScreen(doc, &screen);
    // TPM_RETURNCMD is not passed, so the choice reaches the frame as a WM_COMMAND and the menu
    // can be destroyed right after the call.
    Sys.TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, screen.x, screen.y, 0, w->frame,
                       nullptr);
    DestroyMenu(menu);
    SetFocus(doc);  // which hands the focus on to the frame
}

// ---- Images

uint32_t GDOC_PackedDibSize(const BITMAPINFO* info, uint32_t* row_bytes, uint32_t* table_bytes) {
    if (!info) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    // A negative height marks a top-down bitmap. It is widened before the sign changes, since the
    // lowest 32-bit value has no positive counterpart.
    const int64_t width = h.biWidth, height = h.biHeight < 0 ? -(int64_t)h.biHeight : h.biHeight;
    if (width <= 0 || height <= 0 || h.biBitCount == 0) return 0;
    // Rows are whole 32-bit words of pixels, so images below 8 bits per pixel keep their bytes.
    const uint64_t row = ((uint64_t)width * h.biBitCount + 31) / 32 * 4;
    const uint64_t table = (uint64_t)Image_InfoColors(info) * sizeof(RGBQUAD);
    // For 100 x 50 pixels at 8 bits with 256 colours: rows of 100 bytes, a table of 1024, so 40 +
    // 1024 + 5000 = 6064.
    const uint64_t total = sizeof(BITMAPINFOHEADER) + table + row * (uint64_t)height;
    if (total > 0x7FFFFFFF) return 0;
    // The outputs are written only on success; after a 0 they keep what the caller put there.
    if (row_bytes) *row_bytes = (uint32_t)row;
    if (table_bytes) *table_bytes = (uint32_t)table;
    return (uint32_t)total;
}

static bool HasPicture(const ImageEntry* image) {
    return image && image->display_info && image->bits;
}

// On an 8-bit display: a device bitmap in the display palette's colours.
static bool PutDeviceBitmap(HWND doc, const ImageEntry* image) {
    const BITMAPINFO* info = image->display_info;
    const bool indexed = info->bmiHeader.biBitCount == 8;
    HDC dc = GetDC(doc);
    if (!dc) return false;
    // DIB_PAL_COLORS reads the colour table as indices into the palette selected in the DC, so the
    // palette must be in place before the bitmap is created.
    if (indexed) Palette_Select(dc);
    HBITMAP bitmap = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, image->bits, info,
                                    indexed ? DIB_PAL_COLORS : DIB_RGB_COLORS);
    ReleaseDC(doc, dc);
    if (!bitmap) return false;
    // Once this succeeds the clipboard owns the bitmap and it must not be deleted here; after a
    // failure it is still ours to free.
    if (SetClipboardData(CF_BITMAP, bitmap)) return true;
    DeleteObject(bitmap);
    return false;
}

static bool PutPackedDib(const ImageEntry* image) {
    uint32_t row = 0, table = 0;
    const uint32_t total = GDOC_PackedDibSize(image->display_info, &row, &table);
    if (!total) return false;
    // The clipboard takes only movable global memory.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, total);
    char* p = block ? static_cast<char*>(GlobalLock(block)) : nullptr;
    if (!p) {
        if (block) GlobalFree(block);
        return false;
    }
    const uint32_t header = sizeof(BITMAPINFOHEADER);
    // Header and colour table lie together in display_info and go over in one copy; the pixel rows
    // must follow directly, as a packed DIB has no offset field to find them by.
    memcpy(p, image->display_info, header + table);
    memcpy(p + header + table, image->bits, total - header - table);
    GlobalUnlock(block);
    if (SetClipboardData(CF_DIB, block)) return true;
    GlobalFree(block);
    return false;
}

int GDOC_CopyImage(WindowContext* w, ImageEntry* image) {
    if (!w || !w->doc_window || !HasPicture(image)) return 0;
    if (!OpenClipboard(w->doc_window)) return 0;
    // Makes the document window the clipboard's owner, which SetClipboardData needs. The previous
    // contents are lost even if the image then cannot be put there.
    EmptyClipboard();
    const bool put =
        App.display_depth == 8 ? PutDeviceBitmap(w->doc_window, image) : PutPackedDib(image);
    CloseClipboard();
    if (!put) Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
    return put ? 1 : 0;
}

// A new file "kvtwallNNNN.bmp" in the temporary directory: Win32's temporary names keep only
// three letters of a prefix, and the wallpaper wants a BMP file name.
static bool NewWallpaperPath(char* path, size_t size) {
    char dir[MAX_PATH];
    // A result as large as the buffer or larger is the size needed, not a path. The path ends in a
    // backslash, so the format below adds none.
    const DWORD n = GetTempPathA(sizeof dir, dir);
    if (n == 0 || n >= sizeof dir) return false;
    const DWORD seed = GetTickCount();
    for (DWORD i = 0; i < 0x10000; ++i) {
        // Each four-digit number is tried once, wrapping at the top: a seed ending in fffe gives
        // fffe, ffff, 0000 and so on.
        snprintf(path, size, "%skvtwall%04lx.bmp", dir, (unsigned long)((seed + i) & 0xFFFF));
        // CREATE_NEW tests for the name and takes it in one step, so two callers cannot get the
        // same one. The empty file left behind reserves it for the writer.
        HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            return true;
        }
        // Only a name already taken is worth another try; an error such as a missing directory
        // would repeat for every number.
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

int GDOC_SetWallpaper(ImageEntry* image, char* out, size_t out_size) {
    if (!HasPicture(image)) return 0;
    // Tested before a name is reserved, so an unusable header leaves no empty file behind.
    if (!GDOC_PackedDibSize(image->display_info, nullptr, nullptr)) {
        Err_Report(nullptr, ERR_NO_MEMORY, nullptr, nullptr);
        return 0;
    }
    char path[MAX_PATH];
    if (!NewWallpaperPath(path, sizeof path)) {
        Err_Report(nullptr, IDS_UNABLE_TO_SAVE, path, nullptr);
        return 0;
    }
    if (!BMP_Write(path, image->display_info, image->bits)) {
        // Removes the reserved file, which may be empty or half written.
        DeleteFileA(path);
        return 0;
    }
    // The file stays on disk after this, because the saved desktop setting refers to it by path.
    SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE);
    if (out && out_size) lstrcpynA(out, path, (int)out_size);
    return 1;
}

// ---- Commands

static void FetchImage(WindowContext* w, int32_t element) {
    ImageLoadParams* p = static_cast<ImageLoadParams*>(Mem_Alloc(sizeof(ImageLoadParams)));
    if (!p) return;
    p->window = w;
    p->mode = 1;
    p->cursor = element;
    // Once the thread is created the parameters belong to the task; they are freed here only when
    // it could not start.
    if (!Thread_Create(Image_FetchOneTask, p, w)) Mem_Free(p);
}

static void LinkCommand(WindowContext* w, int id, const Element& e) {
    Document* d = w->current;
    if (w->frame) SetFocus(w->frame);
    char url[NAV_URL_MAX + 1], referrer[NAV_URL_MAX + 1];
    // The order matters: the fragment step works in place on the URL that the first call has just
    // built.
    if (!Hit_LinkURL(d, e, url, sizeof url) ||
        (id == CMD_POPUP_OPEN_LINK_NEW && !Hit_ResolveFragment(d, url, sizeof url))) {
        Err_Report(w, IDS_LINK_TOO_LONG, nullptr, nullptr);
        return;
    }
    lstrcpynA(referrer, d->url ? d->url : "", sizeof referrer);
    // This points into the stack buffer, so it must be reset before the function returns. The
    // buffer is a copy because a load may leave the Document that owns the URL.
    if (w->present_request) w->present_request->referrer = referrer;
    switch (id) {
        case CMD_POPUP_OPEN_LINK:
            Nav_LoadURL(w, url, 1, 0, 1, 1, nullptr, referrer);
            break;
        case CMD_POPUP_OPEN_LINK_NEW:
            GDOC_OpenURLInNewWindow(url, referrer, 1, 1);
            break;
        case CMD_POPUP_DOWNLOAD_LINK:
            Nav_DownloadURL(w, url, referrer);
            break;
        default: {
            char title[NAV_URL_MAX + 1] = "";
            const char* text = Pool_Pointer(&d->pool, e.text_offset);
            if (text)
                lstrcpynA(title, text,
                          (int)(e.text_length < NAV_URL_MAX ? e.text_length + 1 : NAV_URL_MAX + 1));
            HOTADDCURRENT(GetFocus(), SW_SHOW, title, url);
        }
    }
    if (w->present_request) w->present_request->referrer = nullptr;
}

static void ImageCommand(WindowContext* w, int id, int32_t i, const Element& e) {
    Document* d = w->current;
    // Comes before the test for an image entry, so that an element without one can still be
    // loaded.
    if (id == CMD_POPUP_LOAD_IMAGE) {
        FetchImage(w, i);
        return;
    }
    if (!e.image) return;
    const std::string url = Image_EntryUrl(e.image);
    switch (id) {
        case CMD_POPUP_VIEW_IMAGE:
            Nav_LoadURL(w, url.c_str(), 1, 0, 1, 1, nullptr, nullptr);
            break;
        case CMD_POPUP_COPY_IMAGE:
            GDOC_CopyImage(w, e.image);
            break;
        case CMD_POPUP_WALLPAPER:
            GDOC_SetWallpaper(e.image);
            break;
        // Saving downloads the image's URL again instead of writing out the decoded pixels.
        default: {
            char referrer[NAV_URL_MAX + 1];
            lstrcpynA(referrer, d->url ? d->url : "", sizeof referrer);
            if (w->present_request) w->present_request->referrer = referrer;
            Nav_DownloadURL(w, url.c_str(), referrer);
            if (w->present_request) w->present_request->referrer = nullptr;
        }
    }
}

LRESULT GDOC_OnPopupCommand(HWND doc, int id) {
    WindowContext* w = Win_GetRecord(doc);
    Document* d = w ? w->current : nullptr;
    if (!w) return 0;
    // This and the home page command concern the whole page, so they are handled before the lookup
    // and work when no element was under the button.
    if (id == CMD_CLONE_WINDOW) {
        if (d && d->url) GDOC_OpenURLInNewWindow(d->url, nullptr);
        return 0;
    }
    if (id == CMD_MAKE_HOME) {
        Nav_SetHomePage(w);
        return 0;
    }
    const Element* e = PopupElement(w, w->popup_element);
    if (!e) return 0;
    // Relies on the link commands having consecutive ids. Every other id goes to ImageCommand,
    // where one it does not name is treated as a save.
    if (id >= CMD_POPUP_OPEN_LINK && id <= CMD_POPUP_ADD_LINK)
        LinkCommand(w, id, *e);
    else
        ImageCommand(w, id, w->popup_element, *e);
    return 0;
}

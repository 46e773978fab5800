// The image viewer's record and the functions its files share.
#pragma once
#include <windows.h>

#include <cstdint>

#include "browser/image/viewer.h"

enum { VIEWER_GIF = 1, VIEWER_JPEG = 2 };

struct ImageViewer {
    char* path;          // the file that holds the image (MAX_PATH + 1 bytes)
    void* bits;          // bottom-up rows padded to 4 bytes
    BITMAPINFO* header;  // for the display
    HBITMAP device_bitmap;
    int32_t h_pos, v_pos;
    HWND window;
    int16_t sized;          // the window has its first size: the bars are managed from then on
    int16_t own_file;       // the user's own file (kept), else a temporary one (deleted at the end)
    int32_t transparent;    // -1 none
    int32_t height, width;  // 32-bit: a GIF may be 65535 pixels wide
    int16_t type;           // VIEWER_GIF or VIEWER_JPEG
    WindowContext* context;  // the viewer's own, whose frame is the viewer window
    WindowContext* loading_window;
    char url[1025];
};

// The record kept in a viewer window.
ImageViewer* Viewer_FromWindow(HWND window);
// The window procedure's class name, "%s_Viewer" with the program's short name.
const char* Viewer_ClassName();
// 1 when the window's class is the viewer class.
int Viewer_IsViewerWindow(HWND window);
// Makes the window for a record whose image is decoded: 1, or 0 when it could not be made.
int Viewer_OpenWindow(ImageViewer* viewer);
// The writer's completion callback: (the record, URL, failed).
void Viewer_OnDownloaded(void* viewer, const char* url, int failed);
// Decodes the record's file and opens its window (the record is entered in the viewer table,
// and freed when nothing can be shown).
void Viewer_Open(ImageViewer* viewer, const char* url);
// Takes the record out of the viewer table, deletes a temporary file and frees the record.
void Viewer_Free(ImageViewer* viewer);
// Carries out a menu command: 1 when it was one of the viewer's.
int Viewer_OnCommand(ImageViewer* viewer, int id);
void Viewer_Print(ImageViewer* viewer);
// Save As into `path`, chosen with filter `filter` (1 the image's own format, 2 bitmap): the
// extension is completed, then the file written. 1 when written (or the name is the viewer's
// own file), 0 after a report.
int Viewer_SaveTo(ImageViewer* viewer, char* path, size_t size, int filter);
// Puts the image on the clipboard: 1, or 0.
int Viewer_Copy(ImageViewer* viewer);
LRESULT CALLBACK Viewer_WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

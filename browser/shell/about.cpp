// The About box and the Link Color picker.
#include <cstdio>

#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/helpers.h"
#include "browser/shell/winlist.h"
#include "platform/gdi/gdi.h"

// Runs two modeless dialogs, each driven by file-level variables that its opening function fills
// before the dialog is created, because WM_INITDIALOG already reads them. The About box loads its
// picture, has the other windows disabled under the modal-dialog lock, and sizes itself around the
// picture. The colour picker disables just its owner and posts the outcome back as
// WM_DIALOG_RESULT while it is being destroyed. Both procedures pass each message through
// Dlg_TrackActive first, so the message loop knows which dialog gets the keyboard handling.
static const char kVersion[] = "2.10.17";

static HINSTANCE Instance() { return App.instance ? App.instance : GetModuleHandleA(nullptr); }

// ---- About.

static HWND s_about;
// Owned here from Dlg_ShowAbout until WM_NCDESTROY, or until one of the failure paths deletes it.
static HBITMAP s_picture;
static SIZE s_pictureSize;

// The picture sets the client height, with a button column to its right. With a 300x200 picture,
// 80x25 buttons and a 16-pixel version line, the client area is 392x200, the buttons stand at x
// 306, y 6 and 37, and the version line lies over the picture at y 178.
static void LayOutAbout(HWND dlg) {
    HWND ok = GetDlgItem(dlg, IDOK), support = GetDlgItem(dlg, IDC_ABOUT_SUPPORT);
    HWND version = GetDlgItem(dlg, IDC_ABOUT_VERSION);
    RECT button, text;
    GetWindowRect(ok, &button);
    GetWindowRect(version, &text);
    int bw = button.right - button.left, bh = button.bottom - button.top;
    int th = text.bottom - text.top;
    RECT frame = {0, 0, s_pictureSize.cx + bw + 12, s_pictureSize.cy};
    // Grows the client rectangle by caption and borders. Its left and top may turn negative, so
    // the outer size is taken from the differences.
    AdjustWindowRectEx(&frame, (DWORD)GetWindowLongA(dlg, GWL_STYLE), FALSE,
                       (DWORD)GetWindowLongA(dlg, GWL_EXSTYLE));
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    SetWindowPos(dlg, nullptr, (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                 (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height, SWP_NOZORDER);
    MoveWindow(ok, s_pictureSize.cx + 6, 6, bw, bh, FALSE);
    MoveWindow(support, s_pictureSize.cx + 6, bh + 12, bw, bh, FALSE);
    MoveWindow(version, 6, s_pictureSize.cy - th - 6, s_pictureSize.cx - 12, th, FALSE);
}

static INT_PTR CALLBACK Dlg_AboutProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (INT_PTR result; Dlg_TrackActive(dlg, msg, wParam, &result)) return result;
    switch (msg) {
        case WM_INITDIALOG: {
            char text[300];
            snprintf(text, sizeof text, App_LoadString(IDS_ABOUT_CAPTION),
                     App.product_name ? App.product_name : "");
            SetWindowTextA(dlg, text);
            snprintf(text, sizeof text, App_LoadString(IDS_ABOUT_VERSION), kVersion);
            SetDlgItemTextA(dlg, IDC_ABOUT_VERSION, text);
            LayOutAbout(dlg);
            return TRUE;
        }
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(dlg, &r);
            FillRect((HDC)wParam, &r, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
            // A dialog procedure's TRUE only says "handled"; the message's real answer, 1 for
            // "erased", has to go through DWLP_MSGRESULT.
            SetWindowLongPtrA(dlg, DWLP_MSGRESULT, 1);
            return TRUE;
        }
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(dlg, &ps);
            if (s_picture) Gdi_DrawBitmap(dc, 0, 0, s_pictureSize.cx, s_pictureSize.cy, s_picture);
            EndPaint(dlg, &ps);
            return TRUE;
        }
        case WM_CTLCOLORSTATIC:
            SetBkMode((HDC)wParam, TRANSPARENT);
            // WM_CTLCOLORSTATIC is an exception among dialog messages: the brush is returned
            // directly. It matches the erased background.
            return (INT_PTR)GetStockObject(LTGRAY_BRUSH);
        case WM_SETCURSOR:
            return Dlg_ClickWhileDisabled(dlg, msg, lParam);
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                case IDCANCEL:
                    PostMessageA(dlg, WM_CLOSE, 0, 0);
                    return TRUE;
                case IDC_ABOUT_SUPPORT:
                    Dlg_SupportInfo(dlg);
                    return TRUE;
            }
            return FALSE;
        case WM_CLOSE:
            return Dlg_CloseOverAll(dlg);
        // Clearing s_about lets the next Dlg_ShowAbout build a new box.
        case WM_NCDESTROY:
            Gdi_Delete(s_picture);
            s_picture = nullptr;
            s_about = nullptr;
            return FALSE;
    }
    return FALSE;
}

void Dlg_ShowAbout(HWND owner) {
    // A box already open is only raised, so the lock is not requested a second time.
    if (s_about && IsWindow(s_about)) {
        Dlg_BringForward(s_about);
        return;
    }
    s_picture = LoadBitmapA(Instance(), MAKEINTRESOURCEA(IDB_ABOUT));
    BITMAP info = {};
    if (s_picture && GetObjectA(s_picture, sizeof info, &info))
        s_pictureSize = {info.bmWidth, info.bmHeight};
    // Answers 0 when the modal-dialog lock is held elsewhere; the picture just loaded must then be
    // given back.
    if (!App_EnableAllWindows(0, 1)) {
        Gdi_Delete(s_picture);
        s_picture = nullptr;
        return;
    }
    s_about = CreateDialogParamA(Instance(), MAKEINTRESOURCEA(IDD_ABOUT), owner, Dlg_AboutProc, 0);
    if (!s_about) {
        Gdi_Delete(s_picture);
        s_picture = nullptr;
        // Undoes the earlier disabling and releases the lock; otherwise every window would stay
        // disabled with no box to close.
        App_EnableAllWindows(1, 1);
        App_ReportError(nullptr, IDS_CANNOT_CREATE_DIALOG, "About Tarvik Quellin", nullptr);
        return;
    }
    ShowWindow(s_about, SW_SHOW);
}

// ---- Link Color.

static const COLORREF kColors[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};

static HWND s_colorOwner;
static COLORREF s_startColor;
// The value passed by the caller, returned as the result's wParam; Cancel turns it into 0.
static int s_which;
static int s_selected;

static void DrawSwatch(const DRAWITEMSTRUCT* item) {
    // Control ids map straight onto kColors: 1290 gives index 9, pure red.
    int index = (int)item->CtlID - IDC_LINK_COLOR_FIRST;
    if (index < 0 || index > 15) return;
    RECT r = item->rcItem;
    FillRect(item->hDC, &r, (HBRUSH)GetStockObject(WHITE_BRUSH));
    if (item->itemState & ODS_FOCUS) FrameRect(item->hDC, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    // Leaves a two-pixel margin, so the focus frame stays visible around the colour.
    InflateRect(&r, -2, -2);
    HBRUSH brush = CreateSolidBrush(kColors[index]);
    FillRect(item->hDC, &r, brush);
    DeleteObject(brush);
}

static INT_PTR CALLBACK Dlg_LinkColorProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (INT_PTR result; Dlg_TrackActive(dlg, msg, wParam, &result)) return result;
    switch (msg) {
        case WM_INITDIALOG: {
            if (s_colorOwner) EnableWindow(s_colorOwner, FALSE);
            // A start colour outside the sixteen falls back to index 0, black. RGB(0, 128, 128) is
            // found at index 6, so control 1287 gets the focus.
            s_selected = 0;
            for (int i = 0; i < 16; ++i)
                if (kColors[i] == s_startColor) {
                    s_selected = i;
                    break;
                }
            if (s_which == IDC_PREFS_VISITED_SET) SetWindowTextA(dlg, "Visited Link Color");
            SetFocus(GetDlgItem(dlg, IDC_LINK_COLOR_FIRST + s_selected));
            // FALSE keeps the dialog manager from moving the focus set above.
            return FALSE;
        }
        case WM_DRAWITEM:
            DrawSwatch(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_COMMAND: {
            int id = LOWORD(wParam);
            if (id >= IDC_LINK_COLOR_FIRST && id <= IDC_LINK_COLOR_LAST) {
                s_selected = id - IDC_LINK_COLOR_FIRST;
                return TRUE;
            }
            if (id == IDCANCEL) s_which = 0;
            if (id == IDOK || id == IDCANCEL) {
                PostMessageA(dlg, WM_CLOSE, 0, 0);
                return TRUE;
            }
            return FALSE;
        }
        case WM_CLOSE:
            EnableWindow(dlg, FALSE);
            // The owner is enabled before the dialog goes, so that Windows can activate it again
            // rather than some other window.
            if (s_colorOwner) EnableWindow(s_colorOwner, TRUE);
            DestroyWindow(dlg);
            return TRUE;
        case WM_NCDESTROY:
            // Posted rather than sent, so the owner handles it after this destruction has
            // finished. A colour is included even after Cancel; only the wParam of 0 marks that
            // case.
            if (s_colorOwner)
                PostMessageA(s_colorOwner, WM_DIALOG_RESULT, (WPARAM)s_which,
                             (LPARAM)kColors[s_selected]);
            return FALSE;
    }
    return FALSE;
}

HWND Dlg_ShowLinkColor(HWND owner, COLORREF colour, int which) {
    s_colorOwner = owner;
    s_startColor = colour;
    s_which = which;
    return Dlg_CreateModeless(owner, IDD_LINK_COLOR, Dlg_LinkColorProc, 0, "Link Color");
}

// The print job: the Print dialog on the kept print-setup record, the cancel dialog and abort
// procedure, and the start and end of each page with its header and footer.
#include <cstdio>
#include <cstring>
#include <new>

#include "browser/core/window.h"
#include "browser/html/font.h"
#include "browser/html/print.h"
#include "browser/html/print_job.h"
#include "browser/resource.h"
#include "browser/services.h"
#include "platform/syscalls/syscalls.h"

namespace {
// Runs a print job from the Print dialog to EndDoc, with its state in the shared s_job.
// Print_Document obtains the printer context, resets the job, opens the cancel dialog and calls
// the page callback between StartDoc and EndDoc. The callback encloses a page's drawing in
// Print_StartPage and Print_EndPage, and both check the cancelled flag. Cancel reaches the dialog
// because Print_AbortProc dispatches messages while the job keeps the thread busy. The print-setup
// record in s_setup outlives the job.
PrintJob s_job;
PRINTDLGA* s_setup;  // kept between dialogs: the printer and settings chosen last
bool s_cleanupRegistered;

// PD_USEDEVMODECOPIES leaves multiple copies to the driver, so the page loop goes through the
// pages once.
constexpr DWORD kSetupFlags = PD_NOSELECTION | PD_USEDEVMODECOPIES | PD_HIDEPRINTTOFILE;

void Print_CancelDlgInit(HWND dialog) {
    WindowContext* w = s_job.window;
    ShowWindow(GetDlgItem(dialog, IDC_PRINT_ICON), w && w->type == 1 ? SW_SHOW : SW_HIDE);
    // Kept here because Print_Document ignores the result of CreateDialogParamA; a non-null handle
    // means that the dialog is open.
    s_job.cancel_dialog = dialog;
    EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
    char text[257] = "";
    if (w && w->doc_window) GetWindowTextA(w->doc_window, text, sizeof text);
    SetDlgItemTextA(dialog, IDC_PRINT_DOCUMENT, text);
    Print_UpdatePageText(dialog);
}

void Print_CancelDlgCommand(HWND dialog, int command) {
    if (command != IDCANCEL) return;
    // AbortDoc ends the job at the printer, and the flag keeps Print_EndPage and Print_Document
    // from calling EndPage and EndDoc after it.
    s_job.cancelled = 1;
    AbortDoc(s_job.printer);
    EnableWindow(dialog, FALSE);
    // The frame is enabled before the dialog is destroyed; otherwise Windows could activate
    // another program's window.
    if (s_job.window && s_job.window->frame) EnableWindow(s_job.window->frame, TRUE);
    DestroyWindow(dialog);
    s_job.cancel_dialog = nullptr;
}

INT_PTR CALLBACK Print_CancelDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            Print_CancelDlgInit(dialog);
            return TRUE;
        case WM_COMMAND:
            Print_CancelDlgCommand(dialog, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
    }
}
}  // namespace

BOOL CALLBACK Print_AbortProc(HDC, int) {
    MSG msg;
    // The flag is tested before each message, since dispatching one can run
    // Print_CancelDlgCommand. PeekMessageA does not wait, so an empty queue lets printing go on.
    while (!s_job.cancelled && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The handle is read anew each round, because Cancel clears it in the middle of the loop.
        if (s_job.cancel_dialog && IsDialogMessageA(s_job.cancel_dialog, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return !s_job.cancelled;
}

PrintJob& Print_Job() { return s_job; }
PRINTDLGA* Print_SetupRecord() { return s_setup; }
void Print_SetPageCount(int count) { s_job.page_count = (int16_t)count; }
void Print_SetCurrentPage(int page) { s_job.current_page = (int16_t)page; }

void Print_FreeSetup() {
    if (!s_setup) return;
    // The Print dialog allocated these two global blocks and left them to the record's owner, so
    // they go before the record that holds their handles.
    if (s_setup->hDevMode) GlobalFree(s_setup->hDevMode);
    if (s_setup->hDevNames) GlobalFree(s_setup->hDevNames);
    delete s_setup;
    s_setup = nullptr;
}

// Takes the modal lock for the time of the dialog; each return after that gives it back first. On
// success with want_dc the new context is in the record's hDC.
int Print_Setup(HWND owner, int want_dc) {
    if (!App_EnableAllWindows(0, 1)) return 0;
    // Registered once, although the record may be freed and made again several times.
    if (!s_cleanupRegistered) {
        App_AddCleanup(Print_FreeSetup);
        s_cleanupRegistered = true;
    }
    const bool made = !s_setup;
    if (made) {
        s_setup = new (std::nothrow) PRINTDLGA();
        if (!s_setup) {
            App_EnableAllWindows(1, 1);
            return 0;
        }
        s_setup->lStructSize = sizeof(PRINTDLGA);
        s_setup->Flags = kSetupFlags;
        s_setup->nFromPage = s_setup->nToPage = s_setup->nMinPage = 1;
        // 0x7FFF is also the largest page number that the job's 16-bit counter holds.
        s_setup->nMaxPage = 0x7FFF;
        s_setup->nCopies = 1;
    }
    s_setup->hwndOwner = owner;
    s_setup->hDC = nullptr;
    // The record keeps its flags from the dialog before, so this one has to be set or cleared on
    // each call.
    if (want_dc)
        s_setup->Flags |= PD_RETURNDC;
    else
        s_setup->Flags &= ~(DWORD)PD_RETURNDC;
    // With DN_DEFAULTPRN set, the dialog would replace the kept printer when the default printer
    // has changed. Clearing it keeps the printer chosen last.
    if (s_setup->hDevNames) {
        if (DEVNAMES* names = static_cast<DEVNAMES*>(GlobalLock(s_setup->hDevNames))) {
            names->wDefault &= ~(WORD)DN_DEFAULTPRN;
            GlobalUnlock(s_setup->hDevNames);
        }
    }
    BOOL confirmed = Sys.PrintDlgA(s_setup);
    App_EnableAllWindows(1, 1);
    if (confirmed) return confirmed;
    // An error code of 0 means that the user cancelled. A record made for this dialog is then
    // dropped, while one from an earlier dialog stays with its settings.
    if (CommDlgExtendedError() == 0 && made) Print_FreeSetup();
    return 0;
}

HDC Print_GetPrinterDC(WindowContext*, HWND owner) {
    if (!Print_Setup(owner, 1) || !s_setup) return nullptr;
    return s_setup->hDC;
}

int Print_Document(WindowContext* window, Print_PageCallback pages) {
    if (!window) return 0;
    HDC printer = Print_GetPrinterDC(window, window->frame);
    if (!printer) return 0;
    // Print_Setup gave the lock back, so the job takes it again. If that fails, the context is
    // deleted and removed from the record, which would otherwise keep a dead handle.
    if (!App_EnableAllWindows(0, 1)) {
        DeleteDC(printer);
        if (s_setup) s_setup->hDC = nullptr;
        return 0;
    }
    // Must come before the dialog is made: its initialization reads the window from the job and
    // stores its handle there. The page number starts again at 0.
    s_job = PrintJob{};
    s_job.window = window;
    s_job.printer = printer;
    // If the dialog can't be created, cancel_dialog stays null and the job prints without it.
    CreateDialogParamA(App.instance, MAKEINTRESOURCEA(IDD_PRINT_CANCEL),
                       window->doc_window ? window->doc_window : window->frame, Print_CancelDlgProc,
                       0);
    // Has to be installed before StartDocA to apply to the job.
    SetAbortProc(printer, Print_AbortProc);
    char title[257] = "";
    if (window->frame) GetWindowTextA(window->frame, title, sizeof title);
    DOCINFOA info = {};
    info.cbSize = sizeof info;
    info.lpszDocName = title;
    if (StartDocA(printer, &info) > 0) {
        if (pages) pages(printer, window);
        // A cancelled job was ended by AbortDoc already.
        if (!s_job.cancelled) EndDoc(printer);
    }
    DeleteDC(printer);
    // The record is kept, so the next job offers the printer chosen for this one.
    if (s_setup) s_setup->hDC = nullptr;
    // After a Cancel the dialog is gone already, and the else branch applies. Here, too, the frame
    // is enabled before the dialog is destroyed.
    if (s_job.cancel_dialog) {
        EnableWindow(s_job.cancel_dialog, FALSE);
        if (window->frame) EnableWindow(window->frame, TRUE);
        DestroyWindow(s_job.cancel_dialog);
        s_job.cancel_dialog = nullptr;
    } else if (window->frame) {
        EnableWindow(window->frame, TRUE);
    }
    s_job.printer = nullptr;
    return App_EnableAllWindows(1, 1);
}

void Print_UpdatePageText(HWND dialog) {
    if (!dialog) return;
    char text[128] = "";
    // The number is 0 until the first page starts, which leaves the line blank when the dialog
    // opens.
    if (s_job.current_page)
        snprintf(text, sizeof text, App_LoadString(IDS_PRINT_PAGE_OF), s_job.current_page,
                 s_job.page_count);
    SetDlgItemTextA(dialog, IDC_PRINT_PAGE, text);
}

int Print_StartPage(WindowContext* window, int32_t top, int32_t left, int32_t bottom, int32_t right,
                    int32_t page_height) {
    if (s_job.cancelled) return -1;
    // Counted before the range test, so numbers refer to the whole document: with pages 3 to 4
    // chosen, the first two calls return 0 and the third prints as page 3.
    ++s_job.current_page;
    if (s_setup && (s_setup->Flags & PD_PAGENUMS) &&
        (s_job.current_page < s_setup->nFromPage || s_job.current_page > s_setup->nToPage))
        return 0;
    HDC dc = s_job.printer;
    StartPage(dc);
    if (s_job.cancel_dialog) {
        Print_UpdatePageText(s_job.cancel_dialog);
        // Paints the new number at once instead of waiting for the messages handled at the page
        // end.
        UpdateWindow(GetDlgItem(s_job.cancel_dialog, IDC_PRINT_PAGE));
    }
    // Print_DocumentPages has made the printer copy current by now, so the font is taken for that
    // copy. Without a font the context's own is used and measured.
    FontCacheEntry* font = Font_DocumentDefaultFixed(window ? window->current : nullptr);
    HGDIOBJ old_font = font && font->font ? SelectObject(dc, font->font) : nullptr;
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc, &metrics);
    SIZE space = {};
    GetTextExtentPoint32A(dc, " ", 1, &space);
    const int32_t inset = space.cx / 2;
    const PageSetup& page = Prefs.page_setup;
    auto put = [&](int x, int y, UINT align, const char* text) {
        // The expansion lies in a shared buffer that the next call overwrites, so it is drawn
        // before another text is expanded.
        const char* expanded = Print_ExpandMacros(window, text);
        UINT old = SetTextAlign(dc, align);
        TextOutA(dc, x, y, expanded, (int)strlen(expanded));
        SetTextAlign(dc, old);
    };
    // The header needs more than two text lines of margin: with a height of 100, a top of 200 gets
    // none, and 201 gets one whose lower edge is at 101.
    if (top > 2 * metrics.tmHeight) {
        put(left + inset, top - metrics.tmHeight, TA_BOTTOM | TA_LEFT, page.header_left);
        put(right - inset, top - metrics.tmHeight, TA_BOTTOM | TA_RIGHT, page.header_right);
    }
    // The same rule below the page body, where page_height is the end of the printable area.
    if (bottom + 2 * metrics.tmHeight < page_height) {
        const int y = bottom + metrics.tmExternalLeading + metrics.tmHeight;
        put(left + inset, y, TA_TOP | TA_LEFT, page.footer_left);
        put(right - inset, y, TA_TOP | TA_RIGHT, page.footer_right);
    }
    if (old_font) SelectObject(dc, old_font);
    return 1;
}

int Print_EndPage() {
    if (s_job.cancelled) return 0;
    const int result = Sys.EndPage(s_job.printer);
    // The codes -1 to -5 map to five consecutive string ids: -1 gives IDS_PRINT_GENERAL_ERROR and
    // -5 the id four above it.
    if (result >= -5 && result <= -1) {
        const int text = IDS_PRINT_GENERAL_ERROR - 1 - result;
        char caption[64];
        snprintf(caption, sizeof caption, "%s", App_LoadString(IDS_PRINT_ERROR));
        char message[128];
        snprintf(message, sizeof message, "%s", App_LoadString(text));
        Sys.MessageBoxA(nullptr, message, caption, MB_ICONEXCLAMATION);
        return 0;
    }
    // Windows' spooler calls the abort procedure while pages go out; Wine's only from StartDoc.
    // Handling the waiting messages at each page end keeps the cancel dialog painted and its
    // Cancel reachable either way; a Cancel seen here stops the job at the next page start.
    Print_AbortProc(s_job.printer, 0);
    return 1;
}

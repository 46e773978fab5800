// The Support Information dialog: the system's configuration, and the report saved from it.
#include <cstdio>
#include <cstring>
#include <string>

#include "browser/html/print_job.h"
#include "browser/net/wsock.h"
#include "browser/resource.h"
#include "browser/shell/app.h"
#include "browser/shell/dialogs.h"
#include "browser/shell/helpers.h"
#include "platform/syscalls/syscalls.h"

// Gathers facts about the running system as text, shows them in a dialog and saves the same text
// to a file. Each helper asks the system about one area and returns a finished string, and Fill
// puts these into the dialog's fields. Dlg_SaveSupportReport does not gather anything again: it
// reads the labels and values back from the controls, so the dialog must be filled before a report
// is written. The window procedure fills the dialog at WM_INITDIALOG and starts a save from its
// button.
static const char kUserAgent[] = "Quellin/2.10.17 Win16 Tarvik/Brindle/17";
static const char kBuildDate[] = "Dec  6 1995";

// Appends the name of each listed RC_ bit that is set in raster, in table order. Each name starts
// with its own space, so the list can follow directly on the text already in out.
static void AppendCapabilities(std::string& out, int raster) {
    static const struct {
        int bit;
        const char* name;
    } names[] = {{RC_BITBLT, " BITBLT"},         {RC_DI_BITMAP, " DI_BITMAP"},
                 {RC_PALETTE, " PALETTE"},       {RC_STRETCHBLT, " STRETCHBLT"},
                 {RC_STRETCHDIB, " STRETCHDIB"}, {RC_BITMAP64, " BITMAP64"}};
    for (const auto& n : names)
        if (raster & n.bit) out += n.name;
}

// Version 3.95 is reported as Windows95; others are built from the numbers, so 4.0 on the NT
// platform gives "Windows NT 4.0" and 3.10 elsewhere gives "Windows 3.10".
static std::string OperatingSystem() {
    OSVERSIONINFOA v = {};
    // GetVersionExA requires the structure's size to be filled in before the call.
    v.dwOSVersionInfoSize = sizeof v;
    GetVersionExA(&v);
    if (v.dwMajorVersion == 3 && v.dwMinorVersion == 95) return "Windows95";
    char text[64];
    snprintf(text, sizeof text, "Windows %s%lu.%lu",
             v.dwPlatformId == VER_PLATFORM_WIN32_NT ? "NT " : "", v.dwMajorVersion,
             v.dwMinorVersion);
    return text;
}

static std::string VideoMode() {
    HDC dc = GetDC(nullptr);
    int bits = GetDeviceCaps(dc, BITSPIXEL), planes = GetDeviceCaps(dc, PLANES);
    int width = GetDeviceCaps(dc, HORZRES), height = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(nullptr, dc);
    // Colour depth may be given as bits per pixel or as planes, and the larger is taken: 1 bit on
    // 4 planes becomes 4 bits, hence 16 colours.
    if (planes > bits) bits = planes;
    // 2^32 colours at 32 bits do not fit 32 bits: the count is made wide first.
    unsigned long long colors = bits >= 64 ? 0 : 1ULL << bits;
    std::string format = App_LoadString(IDS_SUPPORT_VIDEO_MODE);
    // The last %d of the format is replaced by the colour count as digits, because the count is
    // wider than the int that %d reads. The snprintf below then passes only int values: width,
    // height and bits.
    size_t at = format.rfind("%d");
    if (at != std::string::npos) format.replace(at, 2, std::to_string(colors));
    char text[160];
    snprintf(text, sizeof text, format.c_str(), width, height, bits);
    return text;
}

static std::string VideoSupport() {
    char driver[128];
    char path[MAX_PATH];
    GetWindowsDirectoryA(path, sizeof path);
    // The third argument of strncat is the room left without the terminating zero, so the path
    // cannot run past its buffer.
    strncat(path, "\\SYSTEM.INI", sizeof path - strlen(path) - 1);
    GetPrivateProfileStringA("boot.description", "display.drv", "unknown", driver, sizeof driver,
                             path);
    std::string out = std::string(driver) + "\r\n";
    HDC dc = GetDC(nullptr);
    char caps[160];
    snprintf(caps, sizeof caps, "[ver 0x%08x][text 0x%08x][line 0x%08x]\r\n[cap 0x%08x]",
             GetDeviceCaps(dc, DRIVERVERSION), GetDeviceCaps(dc, TEXTCAPS),
             GetDeviceCaps(dc, LINECAPS), GetDeviceCaps(dc, RASTERCAPS));
    int raster = GetDeviceCaps(dc, RASTERCAPS);
    ReleaseDC(nullptr, dc);
    out += caps;
    AppendCapabilities(out, raster);
    return out;
}

// The printer chosen in the program's print setup, and its driver's capabilities. The DC is
// made from the setup's names rather than through the Print dialog, so that opening this dialog
// asks the user nothing.
static std::string PrinterSupport() {
    PRINTDLGA* setup = Print_SetupRecord();
    const DEVNAMES* names =
        setup && setup->hDevNames ? static_cast<DEVNAMES*>(GlobalLock(setup->hDevNames)) : nullptr;
    if (!names) {
        char text[160];
        snprintf(text, sizeof text, App_LoadString(IDS_SUPPORT_NO_PRINTER),
                 App.short_name ? App.short_name : "");
        return text;
    }
    const char* base = reinterpret_cast<const char*>(names);
    // The offsets in DEVNAMES count characters from the start of the block. The three names are
    // copied into strings here because the pointers are good only until the GlobalUnlock below.
    const std::string driver = base + names->wDriverOffset, device = base + names->wDeviceOffset,
                      output = base + names->wOutputOffset;
    GlobalUnlock(setup->hDevNames);
    std::string out = "[" + driver + "," + device + "," + output + "]\r\n";
    const DEVMODEA* mode =
        setup->hDevMode ? static_cast<DEVMODEA*>(GlobalLock(setup->hDevMode)) : nullptr;
    // The setup's DEVMODE stays locked until the DC has been made from it. Without one, mode is
    // null and the driver uses its default settings. If no DC can be made, the line of names alone
    // is returned.
    HDC dc = CreateDCA(driver.c_str(), device.c_str(), output.c_str(), mode);
    if (mode) GlobalUnlock(setup->hDevMode);
    if (!dc) return out;
    char caps[160];
    int raster = GetDeviceCaps(dc, RASTERCAPS);
    snprintf(caps, sizeof caps, "[ver 0x%08x][tech %d][text 0x%08x]\r\n[cap 0x%08x]",
             GetDeviceCaps(dc, DRIVERVERSION), GetDeviceCaps(dc, TECHNOLOGY),
             GetDeviceCaps(dc, TEXTCAPS), raster);
    DeleteDC(dc);
    out += caps;
    AppendCapabilities(out, raster);
    return out;
}

static std::string NetworkSupport() {
    // Without a loaded Winsock there is no WSADATA to show, and App.network_on chooses which of
    // two messages explains it.
    if (!WSock_IsLoaded())
        return App_LoadString(App.network_on ? IDS_SUPPORT_NO_NETWORK : IDS_SUPPORT_NETWORK_OFF);
    WSADATA data = {};
    WSock_GetWSAData(&data);
    char text[600];
    // Winsock keeps the major version in the low byte and the minor in the high byte, so 0x0201 is
    // passed as 1 and then 2.
    snprintf(text, sizeof text, App_LoadString(IDS_SUPPORT_WINSOCK), LOBYTE(data.wVersion),
             HIBYTE(data.wVersion), data.szDescription, data.szSystemStatus, data.iMaxSockets,
             data.iMaxUdpDg);
    return text;
}

static void Fill(HWND dlg) {
    char text[300];
    snprintf(text, sizeof text, App_LoadString(IDS_SUPPORT_VERSION_LABEL),
             App.short_name ? App.short_name : "");
    SetDlgItemTextA(dlg, IDC_SUPPORT_VERSION_LABEL, text);
    snprintf(text, sizeof text, "%s (%s)", kUserAgent, kBuildDate);
    SetDlgItemTextA(dlg, IDC_SUPPORT_VERSION, text);
    SetDlgItemTextA(dlg, IDC_SUPPORT_OS, OperatingSystem().c_str());
    SetDlgItemTextA(dlg, IDC_SUPPORT_VIDEO_MODE, VideoMode().c_str());
    OSVERSIONINFOA v = {};
    v.dwOSVersionInfoSize = sizeof v;
    GetVersionExA(&v);
    // The display driver's details come from SYSTEM.INI, so they are collected only off the NT
    // platform; on NT this field is not written.
    if (v.dwPlatformId != VER_PLATFORM_WIN32_NT)
        SetDlgItemTextA(dlg, IDC_SUPPORT_VIDEO, VideoSupport().c_str());
    SetDlgItemTextA(dlg, IDC_SUPPORT_PRINTER, PrinterSupport().c_str());
    SetDlgItemTextA(dlg, IDC_SUPPORT_SOUND, "");
    SetDlgItemTextA(dlg, IDC_SUPPORT_NETWORK, NetworkSupport().c_str());
}

// Returns 1 when the whole report was written, or 0 after telling the user that path could not be
// saved. A failure after the file was opened leaves the file in place.
int Dlg_SaveSupportReport(HWND dlg, const char* path) {
    FILE* file = fopen(path, "w");
    if (!file) {
        char text[600];
        snprintf(text, sizeof text, App_LoadString(IDS_UNABLE_TO_SAVE), path);
        App_ReportError(nullptr, ERR_TEXT, text, nullptr);
        return 0;
    }
    fprintf(file, "%s\n", App.product_name ? App.product_name : "");
    fprintf(file, "%s (%s)\n\n", kUserAgent, kBuildDate);
    fputs(App_LoadString(IDS_SUPPORT_HEADING), file);
    fprintf(file, "%s\n\n", std::string(79, '=').c_str());
    static const int rows[][2] = {{IDC_SUPPORT_OS_LABEL, IDC_SUPPORT_OS},
                                  {IDC_SUPPORT_VIDEO_MODE_LABEL, IDC_SUPPORT_VIDEO_MODE},
                                  {IDC_SUPPORT_VIDEO_LABEL, IDC_SUPPORT_VIDEO},
                                  {IDC_SUPPORT_SOUND_LABEL, IDC_SUPPORT_SOUND},
                                  {IDC_SUPPORT_PRINTER_LABEL, IDC_SUPPORT_PRINTER},
                                  {IDC_SUPPORT_NETWORK_LABEL, IDC_SUPPORT_NETWORK}};
    for (const auto& row : rows) {
        char label[65] = "", value[513] = "";
        GetDlgItemTextA(dlg, row[0], label, sizeof label);
        // A value longer than 512 characters is cut off in the report, and a label at 64.
        GetDlgItemTextA(dlg, row[1], value, sizeof value);
        fprintf(file, "%s\n%s\n\n", label, value);
    }
    bool ok = !ferror(file);
    // Buffered text may reach the disk only at fclose, so its result counts as well. The call
    // stands first in the condition so that the file is closed even after an earlier write error.
    ok = fclose(file) == 0 && ok;
    if (!ok) {
        char text[600];
        snprintf(text, sizeof text, App_LoadString(IDS_UNABLE_TO_SAVE), path);
        App_ReportError(nullptr, ERR_TEXT, text, nullptr);
    }
    return ok ? 1 : 0;
}

static void Save(HWND dlg) {
    char filter[64] = {}, file[MAX_PATH] = "";
    App_LoadStringList(IDS_FILTER_TEXT, filter, sizeof filter);
    OPENFILENAMEA ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = dlg;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = Dlg_SaveDirectory();
    char title[128];
    snprintf(title, sizeof title, "%s", App_LoadString(IDS_SUPPORT_SAVE_TITLE));
    ofn.lpstrTitle = title;
    // A report is usually saved to a new file: ask before overwriting instead of demanding one.
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
    // The directory is remembered only after a successful save; cancelling the file dialog or
    // failing to write leaves it unchanged.
    if (Sys.GetSaveFileNameA(&ofn) && file[0] && Dlg_SaveSupportReport(dlg, file))
        Dlg_RememberSaveDirectory(file);
}

static INT_PTR CALLBACK Dlg_SupportInfoProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The owner is stored at WM_INITDIALOG, so it reads as null for messages that arrive earlier.
    HWND owner = (HWND)GetWindowLongPtrA(dlg, DWLP_USER);
    // The handling shared by modeless dialogs goes first; when it takes a message, its result is
    // returned and the cases below never see it.
    if (INT_PTR result; Dlg_ModelessMessage(dlg, msg, wParam, owner, nullptr, &result))
        return result;
    if (Dlg_ClickWhileDisabled(dlg, msg, lParam)) return TRUE;
    switch (msg) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dlg, DWLP_USER, lParam);
            if (lParam) EnableWindow((HWND)lParam, FALSE);
            Fill(dlg);
            return TRUE;
        case WM_ENTERIDLE:
            App_IdlePump();
            return TRUE;
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK:
                    return Dlg_ModelessEnd(dlg, nullptr, 1);
                case IDC_SUPPORT_SAVE:
                    Save(dlg);
                    return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

// The owner is passed twice: as the owner for the creation call, and as the lParam that
// WM_INITDIALOG stores and disables.
HWND Dlg_SupportInfo(HWND owner) {
    return Dlg_CreateModeless(owner, IDD_SUPPORT_INFO, Dlg_SupportInfoProc, (LPARAM)owner,
                              "Support Information");
}

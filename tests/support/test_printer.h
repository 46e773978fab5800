// A PostScript printer of Wine's own driver in the test prefix, whose port is a file or a
// command ("|command": the spooler pipes each job into it). Needs winspool.
#pragma once
#include <windows.h>
#include <winspool.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace testprinter {

constexpr const char* kName = "Test PostScript Printer";

// Letter paper with an 8 by 10 inch printable area at 300 dpi.
constexpr const char* kPPD =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
    "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"TESTPS.PPD\"\n"
    "*Manufacturer: \"Test\"\n*Product: \"(Test PostScript Printer)\"\n"
    "*ModelName: \"Test PostScript Printer\"\n*ShortNickName: \"Test PostScript Printer\"\n"
    "*NickName: \"Test PostScript Printer\"\n*PSVersion: \"(3010.000) 0\"\n"
    "*LanguageLevel: \"3\"\n*ColorDevice: False\n*DefaultColorSpace: Gray\n"
    "*TTRasterizer: Type42\n"
    "*OpenUI *Resolution: PickOne\n*DefaultResolution: 300dpi\n"
    "*Resolution 300dpi/300 dpi: \"<</HWResolution[300 300]>>setpagedevice\"\n"
    "*CloseUI: *Resolution\n"
    "*OpenUI *PageSize: PickOne\n*DefaultPageSize: Letter\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n*DefaultPageRegion: Letter\n"
    "*PageRegion Letter/US Letter: \"<</PageSize[612 792]/ImagingBBox null>>setpagedevice\"\n"
    "*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: Letter\n*ImageableArea Letter/US Letter: \"18 36 594 756\"\n"
    "*DefaultPaperDimension: Letter\n*PaperDimension Letter/US Letter: \"612 792\"\n"
    "*DefaultFont: Courier\n*Font Courier: Standard \"(002.004)\" Standard ROM\n";

// Wine's spooler runs inside each program, and the jobs of two programs printing at once in one
// prefix can take the same spool file. So a test program holds the prefix's printers, through a
// named mutex, from its first Install to its last Remove; another waits for them.
inline HANDLE PrintersMutex() {
    static HANDLE mutex = CreateMutexA(nullptr, FALSE, "navora-test-printers");
    return mutex;
}

// The printers this program installed and holds the mutex for.
inline std::set<std::string>& Held() {
    static std::set<std::string> held;
    return held;
}

inline void Hold(const char* name) {
    if (!PrintersMutex() || !Held().insert(name).second) return;
    WaitForSingleObject(PrintersMutex(), 300000);
}

inline void Release(const char* name) {
    if (PrintersMutex() && Held().erase(name)) ReleaseMutex(PrintersMutex());
}

inline void Delete(const char* name) {
    HANDLE printer = nullptr;
    if (OpenPrinterA(const_cast<char*>(name), &printer, nullptr)) {
        DeletePrinter(printer);
        ClosePrinter(printer);
    }
}

inline void Remove(const char* name = kName) {
    Delete(name);
    Release(name);
}

inline bool HoldsText(const std::string& path, const char* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return held == text;
}

// True when the driver `name` is registered with `data_file` as its PPD.
inline bool DriverHasDataFile(const char* name, const std::string& data_file) {
    DWORD need = 0, count = 0;
    EnumPrinterDriversA(nullptr, nullptr, 3, nullptr, 0, &need, &count);
    if (!need) return false;
    std::vector<BYTE> buffer(need);
    if (!EnumPrinterDriversA(nullptr, nullptr, 3, buffer.data(), need, &need, &count)) return false;
    const auto* drivers = reinterpret_cast<const DRIVER_INFO_3A*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (drivers[i].pName && lstrcmpiA(drivers[i].pName, name) == 0 && drivers[i].pDataFile &&
            lstrcmpiA(drivers[i].pDataFile, data_file.c_str()) == 0)
            return true;
    return false;
}

// Installs the driver (its PPD goes where the driver reads it, and is rewritten only when it
// differs: other programs' jobs read it) and the printer `name` on `port`, replacing one of the
// same name; optionally the default printer. True when it is there.
inline bool Install(const std::string& port, bool make_default = false, const char* name = kName) {
    char drivers[MAX_PATH];
    DWORD need = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, (BYTE*)drivers, sizeof drivers, &need))
        return false;
    Hold(name);
    const std::string ppd_dir = std::string(drivers) + "\\3";
    CreateDirectoryA(ppd_dir.c_str(), nullptr);
    const std::string ppd = ppd_dir + "\\testps.ppd";
    if (!HoldsText(ppd, kPPD)) std::ofstream(ppd, std::ios::binary) << kPPD;
    DRIVER_INFO_3A driver = {};
    driver.cVersion = 3;
    driver.pName = const_cast<char*>("Wine PostScript Driver");
    driver.pEnvironment = const_cast<char*>("Windows NT x86");
    driver.pDriverPath = const_cast<char*>("wineps.drv");
    driver.pDataFile = const_cast<char*>(ppd.c_str());
    driver.pConfigFile = const_cast<char*>("wineps.drv");
    if (!DriverHasDataFile(driver.pName, ppd))
        AddPrinterDriverExA(nullptr, 3, (BYTE*)&driver, APD_COPY_NEW_FILES);
    Delete(name);
    PRINTER_INFO_2A info = {};
    info.pPrinterName = const_cast<char*>(name);
    info.pPortName = const_cast<char*>(port.c_str());
    info.pDriverName = driver.pName;
    info.pPrintProcessor = const_cast<char*>("WinPrint");
    info.pDatatype = const_cast<char*>("RAW");
    HANDLE added = AddPrinterA(nullptr, 2, (BYTE*)&info);
    if (!added) {
        Release(name);
        return false;
    }
    ClosePrinter(added);
    if (make_default) SetDefaultPrinterA(name);
    return true;
}

// The Unix path of a Windows one under Wine, or "".
inline std::string UnixPath(const std::string& dos) {
    typedef char*(CDECL * ToUnix)(LPCWSTR);
    auto to_unix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!to_unix) return "";
    wchar_t wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, dos.c_str(), -1, wide, MAX_PATH);
    char* unix_path = to_unix(wide);
    if (!unix_path) return "";
    std::string out = unix_path;
    HeapFree(GetProcessHeap(), 0, unix_path);
    return out;
}

// DEVNAMES for a printer of the spooler.
inline HGLOBAL MakeDevNames(const std::string& device, const std::string& port) {
    const std::string driver = "winspool";
    size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + port.size() + 3;
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(h));
    char* base = reinterpret_cast<char*>(names);
    WORD at = sizeof(DEVNAMES);
    names->wDriverOffset = at;
    memcpy(base + at, driver.c_str(), driver.size() + 1);
    at = (WORD)(at + driver.size() + 1);
    names->wDeviceOffset = at;
    memcpy(base + at, device.c_str(), device.size() + 1);
    at = (WORD)(at + device.size() + 1);
    names->wOutputOffset = at;
    memcpy(base + at, port.c_str(), port.size() + 1);
    ::GlobalUnlock(h);
    return h;
}

inline bool Exists(const std::string& path) {
    return ::GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace testprinter

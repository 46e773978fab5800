// The page setup behind printed headers and footers: the two lines composed from their texts,
// the file, time and page parts, right-aligned to a line width; the editor's own time format;
// and the printer line width they are aligned to.
#pragma once
#include <windows.h>

#include <ctime>
#include <string>
#include <string_view>

// A composed line holds at most this many characters once formatted; the padding gives way.
const int kQuillPageLineRoom = 127;

// The page setup's members (the dialog's data).
struct QuillPageSetup {
    std::string footerText;
    std::string headerText;
    bool footerPageNumber = false;
    bool footerTime = false;
    bool headerPageNumber = false;
    bool headerTime = false;
    bool headerFileName = false;
    bool footerFileName = false;
    // Strings 157, 158 and 159, loaded each time the dialog opens (empty before).
    std::string timePart;
    std::string pagePart;
    std::string filePart;

    // The header and footer of a page: width characters across (0: no padding), the time
    // stamp in local time, the script's path (NULL for none), the page number. "&p" is the
    // page number and "&f" the path; the "%" codes are those of QuillFormatTime.
    std::string MakeHeader(int width, const std::tm& time, const char* path, int page) const;
    std::string MakeFooter(int width, const std::tm& time, const char* path, int page) const;
};

// The editor's time format: "%" and a code are replaced (A a B b c d H I J M S m p w Y y; U W X
// x z give nothing); any other character after "%" is copied without it; a "%" at the end
// ends the text.
std::string QuillFormatTime(std::string_view format, const std::tm& time);

// The [windows] device value of WIN.INI: printer name, driver and port, split at the first two
// commas, blanks after a comma skipped. An empty part is none.
struct QuillPrinterDevice {
    std::string device;
    std::string driver;
    std::string port;
};
QuillPrinterDevice QuillSplitDevice(std::string_view value);

// Characters across the page of dc in the font selected into it: 0 without a device.
int QuillGetLineWidth(HDC dc);
// The same for the default printer in its own font: 0 when there is none or no device context
// can be made for it.
int QuillDefaultPrinterLineWidth();

// Sets up a PostScript printer of Wine's own driver in the X11 Wine prefix: the GUI scenarios'
// test printer, and the printer that scripts/run gives its prefix.
//   testprinter install PORT [NAME]   the printer on PORT ("|command" pipes each job into the
//                                     command), made the default printer
//   testprinter remove                the test printer; when it was the default, another
//                                     printer that is left becomes the default
// Exit code 0, or 1 when it could not be done.
#include <cstdio>
#include <cstring>
#include <vector>

#include "support/test_printer.h"

// The first printer left, made the default when there is no default any more.
static void KeepADefault() {
    char name[256];
    DWORD size = sizeof name;
    HANDLE printer = nullptr;
    if (GetDefaultPrinterA(name, &size) && OpenPrinterA(name, &printer, nullptr)) {
        ClosePrinter(printer);
        return;
    }
    DWORD need = 0, count = 0;
    EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &need, &count);
    if (!need) return;
    std::vector<BYTE> buffer(need);
    if (!EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), need, &need, &count) ||
        count == 0)
        return;
    SetDefaultPrinterA(reinterpret_cast<PRINTER_INFO_4A*>(buffer.data())->pPrinterName);
}

int main(int argc, char** argv) {
    if (argc > 2 && strcmp(argv[1], "install") == 0)
        return testprinter::Install(argv[2], true, argc > 3 ? argv[3] : testprinter::kName) ? 0 : 1;
    if (argc > 1 && strcmp(argv[1], "remove") == 0) {
        testprinter::Remove();
        KeepADefault();
        return 0;
    }
    fprintf(stderr, "usage: testprinter install PORT [NAME] | remove\n");
    return 2;
}

// Sets up the test PostScript printer in the GUI scenarios' Wine prefix.
//   testprinter install PORT   the printer on PORT ("|command" pipes each job into the command),
//                              made the default printer
//   testprinter remove
// Exit code 0, or 1 when it could not be done.
#include <cstdio>
#include <cstring>

#include "support/test_printer.h"

int main(int argc, char** argv) {
    if (argc > 2 && strcmp(argv[1], "install") == 0)
        return testprinter::Install(argv[2], true) ? 0 : 1;
    if (argc > 1 && strcmp(argv[1], "remove") == 0) {
        testprinter::Remove();
        return 0;
    }
    fprintf(stderr, "usage: testprinter install PORT | remove\n");
    return 2;
}

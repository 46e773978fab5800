// The recorder that stands in for closing every window (App_CloseAll) in the shell's tests, so
// the commands that exit can be run without ending the test program.
#include <string>
#include <vector>

#include "support/shell/close_recorder.h"

#include "browser/shell/app.h"

namespace closerecorder {
int close_all;
void Reset() { close_all = 0; }
}  // namespace closerecorder

// App_CloseAll only counts in the tests of the commands; close_test sets the hook aside.
static int CountCloseAll() {
    ++closerecorder::close_all;
    return 0;
}
static const bool s_closeAllCounted = (App_SetCloseAllHook(CountCloseAll), true);

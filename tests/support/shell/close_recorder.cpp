// Recording stand-ins for services the command dispatch and the toolbar strip call, whose
// modules are not built yet: the exit.
#include <string>
#include <vector>

#include "support/shell/pending_commands.h"

#include "browser/shell/app.h"

namespace pendingcmd {
int close_all;
void Reset() { close_all = 0; }
}  // namespace pendingcmd

// App_CloseAll only counts in the tests of the commands; close_test sets the hook aside.
static int CountCloseAll() {
    ++pendingcmd::close_all;
    return 0;
}
static const bool s_closeAllCounted = (App_SetCloseAllHook(CountCloseAll), true);

// Recording stand-ins for services the command dispatch and the toolbar strip call, whose
// modules are not built yet: the status bar's text and the exit.
#include <string>
#include <vector>

#include "support/pending_commands.h"

namespace pendingcmd {
std::vector<std::string> status_texts;
int close_all;
void Reset() {
    status_texts.clear();
    close_all = 0;
}
}  // namespace pendingcmd

int Status_SetText(WindowContext*, const char* text) {
    pendingcmd::status_texts.push_back(text ? text : "");
    return 1;
}
int App_CloseAll() {
    ++pendingcmd::close_all;
    return 0;
}

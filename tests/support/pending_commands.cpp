// Recording stand-ins for services the command dispatch and the toolbar strip call, whose
// modules are not built yet: the document window's loads, the status bar's text and the exit.
#include <string>
#include <vector>

#include "support/pending_commands.h"

namespace pendingcmd {
std::vector<Load> loads;
std::vector<std::string> status_texts;
int close_all;
void Reset() {
    loads.clear();
    status_texts.clear();
    close_all = 0;
}
}  // namespace pendingcmd

int GDOC_OpenURLInNewWindow(const char* url, const char* referrer, int, int, char*) {
    pendingcmd::loads.push_back({nullptr, url ? url : "(home)", referrer ? referrer : "", true});
    return 0;
}
void GDOC_LoadURL(WindowContext* window, const char* url, const char* referrer) {
    pendingcmd::loads.push_back({window, url ? url : "", referrer ? referrer : "", false});
}
int App_CloseAll() {
    ++pendingcmd::close_all;
    return 0;
}

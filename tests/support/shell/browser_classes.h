// The window classes of a browser window, for the shell's tests that open browser windows.
#pragma once
#include "browser/shell/docwin.h"
#include "browser/shell/frame.h"
#include "browser/shell/toolbar.h"

// Registers the classes of a browser window once, for tests that open browser windows.
inline bool BrowserClassesRegistered() {
    static const bool ok = [] {
        if (!TBar_RegisterClass() || !GWC_RegisterClass() || !PushBtn_RegisterClass() ||
            !Globe_RegisterClass())
            return false;
        URLBar_InitMetrics();
        ButtonBar_InitMetrics();
        return Frame_RegisterClass() && GDOC_RegisterClass();
    }();
    return ok;
}

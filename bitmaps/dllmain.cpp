// The DLL's start-up and exit.
#include "bitmaps/button.h"
#include "bitmaps/tarvikutil2.h"

namespace {
HINSTANCE s_instance;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        s_instance = instance;
        DisableThreadLibraryCalls(instance);
        Button_ReadColours();
    }
    return TRUE;
}

// Kept as an export for callers that call it; the system unloads the DLL through DllMain.
extern "C" int WINAPI WEP(int) { return 1; }

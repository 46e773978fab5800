// Free USER and GDI resources from the program's object counts against the session's quota.
#include "agents/manager/freeresources.h"

namespace {
// Works out free percentages from the process's object counts, unless a source set by
// SetFreeResourcesSource answers instead. Any value other than GFSR_USERRESOURCES is measured as
// GDI.
FreeResourcesSource g_source = nullptr;
const DWORD kDefaultQuota = 10000;

DWORD Quota(LPCSTR lpszValue) {
    DWORD quota = 0, size = sizeof quota;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows",
                     lpszValue, RRF_RT_REG_DWORD, nullptr, &quota, &size) != ERROR_SUCCESS ||
        quota == 0)
        quota = kDefaultQuota;
    return quota;
}
}  // namespace

void SetFreeResourcesSource(FreeResourcesSource source) { g_source = source; }

UINT GetFreeSystemResources(UINT fuSysResource) {
    if (g_source) return g_source(fuSysResource);
    BOOL user = fuSysResource == GFSR_USERRESOURCES;
    DWORD used = GetGuiResources(GetCurrentProcess(), user ? GR_USEROBJECTS : GR_GDIOBJECTS);
    DWORD quota = Quota(user ? "USERProcessHandleQuota" : "GDIProcessHandleQuota");
    if (used >= quota) return 0;
    // The used share is rounded up: 150 of 10000 gives 24999 / 10000 = 2, so 98 is returned. 100
    // appears only when nothing is used.
    return (UINT)(100 - (used * 100 + quota - 1) / quota);
}

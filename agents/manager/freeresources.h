// Windows 3.1 reported free USER and GDI resources as percentages; Win32 has no such call. The
// stand-in gives the share of this program's USER and GDI object quota that is still free.
#pragma once
#include <windows.h>

#ifndef GFSR_GDIRESOURCES
#define GFSR_SYSTEMRESOURCES 0
#define GFSR_GDIRESOURCES 1
#define GFSR_USERRESOURCES 2
#endif

// Percent free, 0 to 100.
UINT GetFreeSystemResources(UINT fuSysResource);

// Tests give the percentages; NULL goes back to the system's.
typedef UINT (*FreeResourcesSource)(UINT fuSysResource);
void SetFreeResourcesSource(FreeResourcesSource source);

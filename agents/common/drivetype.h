// The type of a drive (0 = A:) as GetDriveType gives it; Win32 reports CD-ROM drives itself
// (DRIVE_CDROM, 5).
#pragma once
#include <windows.h>

UINT GetDriveTypeEx(int nDrive);

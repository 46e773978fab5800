// The type of a drive by its number, as GetDriveType reports it.
#include "agents/common/drivetype.h"

UINT GetDriveTypeEx(int nDrive) {
    if (nDrive < 0 || nDrive >= 26) return DRIVE_NO_ROOT_DIR;
    char root[] = "A:\\";
    root[0] = (char)('A' + nDrive);
    return GetDriveTypeA(root);
}

// Stand-ins for the system calls that tests of several areas use.
#include "support/sys_doubles.h"

#include "platform/syscalls/syscalls.h"

namespace {
int s_bits, s_planes;
int WINAPI DisplayCaps(HDC dc, int index) {
    if (index == BITSPIXEL) return s_bits;
    if (index == PLANES) return s_planes;
    return GetDeviceCaps(dc, index);
}
}  // namespace

void sysdoubles::SetDisplay(int bits_per_pixel, int planes) {
    s_bits = bits_per_pixel;
    s_planes = planes;
    Sys.GetDeviceCaps = bits_per_pixel || planes ? DisplayCaps : Sys_Defaults().GetDeviceCaps;
}

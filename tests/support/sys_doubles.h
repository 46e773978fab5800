// Stand-ins for the system calls (platform/syscalls/syscalls.h) that tests of several areas use.
#pragma once

namespace sysdoubles {
// The screen's depth as the display palette reads it (BITSPIXEL and PLANES); 0, 0 puts the real
// device capabilities back.
void SetDisplay(int bits_per_pixel, int planes);
}  // namespace sysdoubles

#include "browser/html/scroll.h"

uint32_t Color_PaletteRGB(int red, int green, int blue) {
    return 0x02000000u + (uint32_t)(blue & 0xFF) * 65536u + (uint32_t)(green & 0xFF) * 256u +
           (uint32_t)(red & 0xFF);
}

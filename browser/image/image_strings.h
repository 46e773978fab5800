// The string-table ids of the image modules' messages.
#pragma once
#include <cstdint>

#include "browser/resource.h"

// Pixels of a palette image on an 8-bit display that show what lies behind it.
constexpr int32_t GIF_CUBE_TRANSPARENT_INDEX = 216;

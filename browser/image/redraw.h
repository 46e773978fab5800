// Progressive repaints of an entry while its decoder runs.
#pragma once
#include <cstdint>

struct ImageEntry;

// Copies the decoder's progress into the entry, rebuilds its header and repaints (or lays out
// again) every window whose current document shows it.
void Image_ProgressiveRedraw(ImageEntry* entry, int32_t rows_ready, int32_t pass,
                             int16_t first_pass);

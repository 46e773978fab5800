// Drawing of decoded images into device contexts: Image_Draw, Image_StretchDraw and
// Image_RebuildPalettes are served with the image modules (browser/image/image.h).
#pragma once
#include "browser/image/image.h"

// Registers the image decoders and drawing in the image table.
#pragma once

void Image_RegisterModule();

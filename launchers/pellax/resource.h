// Resource ids of pellax.exe.
#pragma once

#define IDR_PELLAX_VERSION 1

// The settings that the browser keeps in navora.ini.
#pragma once
#include <cstdint>

struct Preferences {
    // [Main]
    int16_t delete_temp_files_on_exit = 1;
};

extern Preferences Prefs;

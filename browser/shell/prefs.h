// The settings that the browser keeps in navora.ini.
#pragma once
#include <windows.h>

#include <cstdint>

struct Preferences {
    char default_character_set[64] = "iso-8859-1";
    int16_t delete_temp_files_on_exit = 1;
    int16_t kiosk = 0;
    COLORREF anchor_color = RGB(0, 0, 255);
    COLORREF anchor_color_visited = RGB(0, 128, 128);
    COLORREF text_color = 0;
    COLORREF background_color = 0;
    COLORREF active_link_color = RGB(0, 0, 255);
    int16_t display_text_size = 2;
    int32_t document_cache_number = 4;
    int32_t image_cache_number = 50;
    int32_t anchor_visitation_horizon = 1;
};

extern Preferences Prefs;

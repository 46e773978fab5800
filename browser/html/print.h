// Printing and the page setup that documents are printed with.
#pragma once

// Margins in inches (not validated); header and footer texts may hold the printing macros.
struct PageSetup {
    float margin_left;
    float margin_top;
    float margin_right;
    float margin_bottom;
    char header_left[65];
    char header_right[65];
    char footer_left[65];
    char footer_right[65];
};

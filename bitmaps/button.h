// The button face's system colours.
#pragma once

// Reads the five system colours that DRAWBLANKBUTTON paints with; called once, at start-up.
void Button_ReadColours();

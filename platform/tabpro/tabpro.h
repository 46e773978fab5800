// The tab strip control: tabs with captions, pictures and 32-bit identifiers in one or more
// rows, along the top or down the left side (with turned captions), around a page area in
// which the program places its pages. Every call takes the strip's window first; setters
// answer FALSE for a window that is no strip, a tab that does not exist or a value the strip
// does not know.
//
// The strip tells its parent (SendMessage) of a change of the active tab that the user asks
// for: TABN_CHANGING before (answer -1 to refuse: the tab stays) and TABN_CHANGED after.
// wParam is the strip's control id; lParam's low word the tab asked for (TABN_CHANGING) or the
// new active tab (TABN_CHANGED), its high word the tab active before. TABSETACTIVETAB sends
// only TABN_CHANGED, also for the tab already active, so that the caller's page shows again.
#pragma once
#include <windows.h>

#define TABPRO_CLASS "fpTabPro11"

#define TABN_CHANGING (WM_USER + 0x101)
#define TABN_CHANGED (WM_USER + 0x102)

// TABSETALIGNPICTUREH: where the picture goes, along the caption's reading direction.
#define TABPRO_PICTURE_LEADING 0   // at the tab's leading edge
#define TABPRO_PICTURE_TRAILING 1  // at its trailing edge
#define TABPRO_PICTURE_BEFORE 2    // just before the caption
#define TABPRO_PICTURE_AFTER 3     // just after the caption
#define TABPRO_PICTURE_ABOVE 4     // centred above the caption
// TABSETALIGNTEXTH: 0 centred, 1 at the leading edge, 2 at the trailing edge.
// TABSETALIGNTEXTV: 0 centred, 1 at the bottom, 2 at the top (across the caption).
// TABSETAUTOSIZE: 0 keeps the strip's own size; 5 fills the parent's client area inside the
// four auto-size offsets, and follows the parent's size.
#define TABPRO_AUTOSIZE_NONE 0
#define TABPRO_AUTOSIZE_FILL 5
// TABSETAPPLYTO: 0, the per-tab calls address the tab chosen with TABSETTAB (the only mode).
// TABSETORIENTATION: 0 tabs along the top, 1 down the left side.
// TABSETROTATETEXT90: 1 turns the captions of side tabs a quarter turn (a TrueType face);
// TABSETFLIPTEXT: 1 makes turned captions read downwards instead of upwards.
// TABSETTABHEIGHT: a tab's height on screen: the rows' height of a strip along the top, the
// tabs' length down the side (shorter when a row of them would run past the edge); 0 sizes
// them from their contents or the edge.

#ifndef RC_INVOKED
// Registers the window class (global to the process); safe to call again.
BOOL TabPro_Register(HINSTANCE instance);

BOOL TABSETTAB(HWND strip, int index);
BOOL TABSETTABCAPTION(HWND strip, LPCSTR caption);
BOOL TABSETTABPICTURE(HWND strip, HBITMAP picture);
BOOL TABSETTABID(HWND strip, LONG_PTR id);
LONG_PTR TABGETTABID(HWND strip);  // 0 without an addressed tab
BOOL TABSETACTIVETAB(HWND strip, int index);
int TABGETACTIVETAB(HWND strip);  // -1 without tabs
BOOL TABSETTABCOUNT(HWND strip, int count);
BOOL TABSETTABSPERROW(HWND strip, int count);
BOOL TABSETALIGNPICTUREH(HWND strip, int value);
BOOL TABSETAUTOSIZE(HWND strip, int value);
BOOL TABSETAPPLYTO(HWND strip, int value);
BOOL TABSETALIGNTEXTV(HWND strip, int value);
BOOL TABSETALIGNTEXTH(HWND strip, int value);
BOOL TABSETORIENTATION(HWND strip, int value);
BOOL TABSETFLIPTEXT(HWND strip, int value);
BOOL TABSETROTATETEXT90(HWND strip, int value);
BOOL TABSETTABHEIGHT(HWND strip, int height);
BOOL TABSETAUTOSIZEOFFSETLEFT(HWND strip, int offset);
BOOL TABSETAUTOSIZEOFFSETRIGHT(HWND strip, int offset);
BOOL TABSETAUTOSIZEOFFSETTOP(HWND strip, int offset);
BOOL TABSETAUTOSIZEOFFSETBOTTOM(HWND strip, int offset);
// The page area in the strip's client coordinates (0 for a window that is no strip).
int TABGETCLIENTLEFT(HWND strip);
int TABGETCLIENTTOP(HWND strip);
int TABGETCLIENTWIDTH(HWND strip);
int TABGETCLIENTHEIGHT(HWND strip);
#endif

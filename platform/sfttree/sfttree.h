// The tree control: rows at levels with pictures, tree lines, expand buttons and multiple
// selection, driven by WM_USER-based messages. Notifications go to the parent as WM_COMMAND
// (control id in LOWORD(wParam), the code in HIWORD(wParam), the control in lParam).
#pragma once
#include <windows.h>

#define SFTTREE_CLASS "OutlineTreeCtl"

// Control styles (low bits of the window style).
#define STS_NOTIFY 0x4     // notifications to the parent
#define STS_MULTISEL 0x8   // multiple selection with Ctrl and Shift
#define STS_DRAGDROP 0x10  // accepted; rows are not dragged

// Messages. Rows are numbered from 0 and include hidden rows.
#define STM_ADDSTRING (WM_USER + 5)       // lParam: text; returns the new index
#define STM_INSERTSTRING (WM_USER + 7)    // wParam: before this index; lParam: text
#define STM_SETTEXT (WM_USER + 11)        // wParam: index; lParam: text
#define STM_GETTEXT (WM_USER + 12)        // wParam: index; lParam: buffer of 256; returns length
#define STM_DELETESTRING (WM_USER + 20)   // wParam: index; a collapsed row goes with its children
#define STM_GETLEVEL (WM_USER + 21)       // wParam: index
#define STM_SETLEVEL (WM_USER + 22)       // wParam: index; lParam: level
#define STM_MAKESHOWN (WM_USER + 24)      // wParam: index; expands the rows above it
#define STM_SETROWPICTURE (WM_USER + 28)  // wParam: index; lParam: HBITMAP
#define STM_CHILDRENSHOWN (WM_USER + 29)  // wParam: index
#define STM_EXPAND (WM_USER + 30)         // wParam: index; lParam: MAKELPARAM(expand, all levels)
#define STM_GETCARET (WM_USER + 33)
#define STM_SCROLLINTOVIEW (WM_USER + 34)  // wParam: index
#define STM_GETCOUNT (WM_USER + 35)
#define STM_SETSEL (WM_USER + 43)  // wParam: 1 select, 0 deselect; lParam: index, -1 all
#define STM_GETSELCOUNT (WM_USER + 44)
#define STM_GETSELROWS (WM_USER + 45)  // wParam: room; lParam: int array; returns the count
#define STM_RESETCONTENT (WM_USER + 50)
#define STM_SHOWLINES (WM_USER + 62)    // wParam: 1 show, 0 hide
#define STM_SETPICTURES (WM_USER + 63)  // lParam: HBITMAP[3]: expanded, collapsed, leaf
#define STM_DEEPBUTTONS (WM_USER + 73)  // wParam: 0 no expand buttons below the first level

// Notification codes.
#define STN_SELCHANGE 5
#define STN_CLICK_INDENT 32
#define STN_CLICK_PICTURE 34
#define STN_DBLCLK_INDENT 42
#define STN_DBLCLK_PICTURE 44
#define STN_DBLCLK_TEXT 45

#ifndef RC_INVOKED
// Registers the window class (global to the process); safe to call again.
BOOL SftTree_Register(HINSTANCE instance);
// The same for the module the kit is linked into (the program or DLL that calls it).
BOOL SFTTREE_REGISTERAPP();
#endif

// The editor's resource ids, shared by quill.rc and the code. Plain #defines, so the .rc file can
// include this header. The primitives' strings (5001-5210, 7001-7209) and the family commands'
// strings (6001-6012) come from the generated catalogue_strings.rc.
#pragma once
#include "agents/editor/dialogres.h"
#include "platform/mfc/stdids.h"

// The main frame: menu, accelerators, document string and environment toolbar bitmap.
#define IDR_MAINFRAME 2

// Bitmaps of the family toolbar and of each family's primitives toolbar (106 is not used).
#define IDB_FAMILIES 104
#define IDB_PRIMARY 105

// The About box and its animation: icons 166-177 (one pass) and 178-189 (the other).
#define IDD_ABOUTBOX 100
#define IDC_ABOUT_ICON 1035
#define IDI_ABOUT_FIRST_A 166
#define IDI_ABOUT_FIRST_B 178
#define IDC_ABOUT_PRODUCT 1036
#define IDC_ABOUT_RIGHTS 1037

// The primitives toolbar and its caption field, and the family toolbar.
#define IDC_PRIMITIVE_CAPTION 109
#define IDW_PRIMITIVE_BAR 110
#define IDW_FAMILY_BAR 111

// Status panes of the caret's line and column (their strings size them).
#define ID_INDICATOR_LINE 136
#define ID_INDICATOR_COLUMN 137

// Strings.
#define IDP_OLE_INIT_FAILED 101
#define IDS_STRING_PREFIX 138  // "String "
#define IDS_NESTED_ANGLE 139
#define IDS_NOT_FOUND_SUFFIX 140  // " not found."
#define IDS_NO_TIMERS 141
#define IDS_UNBALANCED_PAREN 142
#define IDS_SELECT_PAREN 145
#define IDS_SELECT_ANGLE 146
#define IDS_UNBALANCED_ANGLE 147
#define IDS_CANNOT_OPEN 151
#define IDS_SCRIPT_FILTER 153
#define IDS_FILE_TOO_LARGE 165
#define IDS_ALREADY_EDITED 191
#define IDS_PATH_TOO_LONG 192
#define IDS_COLON_SPACE 233
#define IDS_CORRECT_FIRST 234
#define IDS_AGENT_ROOT 235
#define IDS_NO_PRINTER_DC 4000
#define IDS_NO_PRINTER_DEFAULTS 4001

// Families of primitives (each shows its buttons in the primitives toolbar).
#define ID_FAMILY_FIRST 6001
#define ID_FAMILY_LAST 6012

// Primitive commands: every primitive's id that has a button.
#define ID_PRIMITIVE_FIRST 5001
#define ID_PRIMITIVE_LAST 5210

// Commands.
#define ID_VIEW_FAMILY_BAR 32772
#define ID_VIEW_PRIMITIVE_BAR 32773
#define ID_EDIT_FIND_NEXT 32775
#define ID_EDIT_SELECTALL 32776
#define ID_RUN_AGENT 32777
#define ID_VIEW_TAB_STOPS 32779
#define ID_VIEW_FONT 32780
#define ID_VIEW_PRINTER_FONT 32781
#define ID_VIEW_MIRROR_FONT 32782
#define ID_VIEW_WORD_WRAP 32783
#define ID_VIEW_AUTO_MATCH 32784
#define ID_BALANCE_PARENTHESES 32786
#define ID_TOOLS_AGENT_TEMPLATE 32788
#define ID_DEBUG_MATCH_PAREN 32790
#define ID_DEBUG_MATCH_ANGLE 32791
#define ID_VIEW_GOTO_LINE 32792
#define ID_VIEW_TYPE_AHEAD 32793
#define ID_VIEW_COLOR_CODING 32794
#define ID_TOOLS_PROVIDE_SYNTAX 32795
#define ID_DEBUG_CHECK_SYNTAX 32796
#define ID_VIEW_COLORS 32798
#define ID_DEBUG_CHECK_ON_EXIT 32897

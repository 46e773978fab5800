// The library's standard command, string and window ids, shared by its classes and by the
// programs' resources (menus, accelerators, string tables). Plain #defines, so .rc files can
// include this header.
#pragma once

#define ID_SEPARATOR 0  // a toolbar separator, the status bar's stretching message pane

// File menu.
#define ID_FILE_NEW 0xE100
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103
#define ID_FILE_SAVE_AS 0xE104
#define ID_FILE_PAGE_SETUP 0xE105
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_PRINT 0xE107
#define ID_FILE_PRINT_PREVIEW 0xE108
#define ID_FILE_MRU_FILE1 0xE110
#define ID_FILE_MRU_FILE2 0xE111
#define ID_FILE_MRU_FILE3 0xE112
#define ID_FILE_MRU_FILE4 0xE113

// Edit menu.
#define ID_EDIT_CLEAR 0xE120
#define ID_EDIT_CLEAR_ALL 0xE121
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_FIND 0xE124
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_REPEAT 0xE128
#define ID_EDIT_REPLACE 0xE129
#define ID_EDIT_SELECT_ALL 0xE12A
#define ID_EDIT_UNDO 0xE12B

// Application and help.
#define ID_APP_ABOUT 0xE140
#define ID_APP_EXIT 0xE141
#define ID_HELP_INDEX 0xE142
#define ID_HELP_USING 0xE143
#define ID_CONTEXT_HELP 0xE144  // Shift+F1: the next click names the thing to explain
#define ID_HELP 0xE145          // F1
#define ID_DEFAULT_HELP 0xE146
#define ID_NEXT_PANE 0xE150
#define ID_PREV_PANE 0xE151

// OLE.
#define ID_OLE_INSERT_NEW 0xE200

// Print preview's bar.
#define AFX_ID_PREVIEW_CLOSE 0xE300
#define AFX_ID_PREVIEW_NUMPAGE 0xE301
#define AFX_ID_PREVIEW_NEXT 0xE302
#define AFX_ID_PREVIEW_PREV 0xE303
#define AFX_ID_PREVIEW_PRINT 0xE304

// Status bar indicators (their strings: "EXT", "CAP", "NUM", "SCRL", "OVR", "REC").
#define ID_INDICATOR_EXT 0xE700
#define ID_INDICATOR_CAPS 0xE701
#define ID_INDICATOR_NUM 0xE702
#define ID_INDICATOR_SCRL 0xE703
#define ID_INDICATOR_OVR 0xE704
#define ID_INDICATOR_REC 0xE705

// Control bars and views: window ids within a frame.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_IDW_PANE_FIRST 0xE900  // the frame's view
#define AFX_IDW_PANE_SAVE 0xEA21   // a view set aside while print preview shows
#define ID_VIEW_TOOLBAR AFX_IDW_TOOLBAR
#define ID_VIEW_STATUS_BAR AFX_IDW_STATUS_BAR

// Strings the programs may give (the library has built-in texts for them).
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001  // the status bar's idle prompt, "For Help, press F1"
#define AFX_IDS_HELPMODEMESSAGE 0xE002
#define AFX_IDS_OPENFILE 0xF000   // the Open dialog's title
#define AFX_IDS_SAVEFILE 0xF001   // the Save As dialog's title
#define AFX_IDS_ALLFILTER 0xF002  // the file dialogs' last filter, "All Files (*.*)"
#define AFX_IDS_UNTITLED 0xF003   // a new document's title
#define AFX_IDS_PREVIEW_CLOSE 0xF005

// Help contexts: a command's help is HID_BASE_COMMAND + its id, a resource's HID_BASE_RESOURCE +
// its id.
#define HID_BASE_COMMAND 0x00010000UL
#define HID_BASE_RESOURCE 0x00020000UL

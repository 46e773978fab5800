// Resource ids of bookmark.dll, shared by bookmark.rc and the code.
#pragma once

// Children of the hotlist window.
#define IDC_FOLDER_TREE 1
#define IDC_CONTENTS 2
#define IDC_STATUS 3

// "HotlistMenu"
#define IDM_IMPORT 40012
#define IDM_GOTO 40014
#define IDM_EXIT 40015
#define IDM_TREE_STRUCTURE 40017
#define IDM_CUT 40027
#define IDM_COPY 40028
#define IDM_PASTE 40029
#define IDM_LINES 40030
#define IDM_ADD_URL 40033
#define IDM_ADD_FOLDER 40034
#define IDM_EDIT_LEFT 40035
#define IDM_EDIT_RIGHT 40036
#define IDM_DELETE_LEFT 40037
#define IDM_DELETE_RIGHT 40038
#define IDM_CONFIRM_DELETE 40039
#define IDM_SAVE 40040
#define IDM_CONFIRM_MOVE 40043
#define IDM_CONFIRM_COPY 40044
#define IDM_KEEP_DIALOGS 40046
#define IDM_CLOSE_DIALOGS 40047
#define IDM_MOVE_LEFT 40048
#define IDM_MOVE_RIGHT 40049
#define IDM_SAVE_AUTO 40050
#define IDM_SAVE_MANUAL 40051
#define IDM_COPY_LEFT 40052
#define IDM_COPY_RIGHT 40053

// Commands between the window and its dialogs (WM_COMMAND, the id in LOWORD(wParam)).
#define HOTCMD_STATUS_TEXT 1025     // lParam: text
#define HOTCMD_WATCH 1026           // HIWORD(wParam): event; lParam: the subject HotItem*
#define HOTCMD_FOLDER_CHANGED 1027  // to Import, Move and Copy
#define HOTCMD_SELECT_ITEM 1028     // lParam: HotItem*
#define HOTCMD_SELECT_ALL 1029
#define HOTCMD_SELECTED_COUNT 1030  // returns the number of selected contents rows
#define HOTCMD_SELECT_LIST 1031     // HIWORD(wParam): count; lParam: HotItem* array

// Dialog controls.
#define IDC_GRAB_CONTENTS 3  // Delete, Move, Copy: "Grab Selected Contents"
#define IDC_LOAD_FILE 3      // Import: "Load file"
#define IDC_NAME_LABEL 1001
#define IDC_NAME 1002
#define IDC_DESC_LABEL 1003
#define IDC_DESC 1004
#define IDC_TITLE 1005
#define IDC_VALUE 1006
#define IDC_GOTO_TITLE 1008
#define IDC_DELETE_TREE 1009
#define IDC_MOVE_TREE 1015
#define IDC_SOURCE 1016
#define IDC_DESTINATION 1017
#define IDC_IMPORT_FILE 1018
#define IDC_BROWSE 1019
#define IDC_IMPORT_TREE 1020
#define IDC_FORMAT 1021
#define IDC_GRAB_FOLDER 1032
#define IDC_COPY_TREE 1042

// String table.
#define IDS_CAPTION 1
#define IDS_SHOW_LINES 2
#define IDS_HIDE_LINES 3
#define IDS_NEED_URL 4
#define IDS_NEED_TITLE 5
#define IDS_SORRY 6
#define IDS_NEED_NAME 8
#define IDS_NO_SELECTION 9
#define IDS_ON_LEFT 10
#define IDS_ON_RIGHT 11
#define IDS_KIND_FOLDER 12
#define IDS_KIND_URL 13
#define IDS_ADD_URL_TO 14
#define IDS_ADD_FOLDER_TO 15
#define IDS_PAGE_HEADING 16
#define IDS_ROOT_TITLE 17
#define IDS_ARE_YOU_SURE 21
#define IDS_SELECTED_ITEMS 22
#define IDS_DELETE_ROOT 23
#define IDS_MOVE_QUESTION 26
#define IDS_NOTHING_TO_MOVE 30
#define IDS_MOVE_SAME 31
#define IDS_MOVE_INTO_SELF 32
#define IDS_MOVE_INTO_SUB 33
#define IDS_FORMAT_OWN 34
#define IDS_NOTHING_TO_DELETE 35
#define IDS_FORMAT_NETSCAPE 36
#define IDS_IMPORT_FILTER 37
#define IDS_IMPORT_TITLE 38
#define IDS_BAD_LINE 39
#define IDS_IMPORT_NO_OPEN 40
#define IDS_CONGRATULATIONS 41
#define IDS_IMPORT_DONE 42
#define IDS_IMPORT_EMPTY 43
#define IDS_TITLE_EXISTS 44
#define IDS_MOVE_TOP 45
#define IDS_NO_MEMORY 46
#define IDS_IN_HOTLIST_FILE 47
#define IDS_SAVE_QUESTION 50
#define IDS_FORGOT 51
#define IDS_NOTHING_TO_COPY 52
#define IDS_COPY_INTO_SELF 53
#define IDS_COPY_INTO_SUB 54
#define IDS_COPY_TOP 55
#define IDS_COPY_SAME 57
#define IDS_COPY_QUESTION 58
// Ours: a failed save, a save refused over a file that did not read, a missing destination,
// folders nested too deep to read.
#define IDS_SAVE_FAILED 60
#define IDS_SAVE_KEPT 61
#define IDS_NO_DESTINATION 62
#define IDS_TOO_DEEP 63

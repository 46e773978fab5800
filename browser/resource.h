// navora.exe's resource ids: the one list shared by its .rc files and its code. Plain #defines,
// so the resource compiler reads them too. The numbers are fixed: files, tests and peers (the
// hotlist DLL, security modules) rely on them.
#ifndef NAVORA_RESOURCE_H
#define NAVORA_RESOURCE_H

// ---- Strings ------------------------------------------------------------------------------

// File dialogs: filter lists ('`' separates the entries) and titles.
#define IDS_FILTER_ALL 59
#define IDS_FILTER_GIF_BMP 62
#define IDS_FILTER_HTML 63
#define IDS_FILTER_HTML_TEXT 64
#define IDS_FILTER_OPEN_LOCAL 65
#define IDS_FILTER_JPEG_BMP 66
#define IDS_FILTER_TEXT 67
#define IDS_OPEN_LOCAL 83
#define IDS_SAVE_AS 88

// Shell helpers and internal failures.
#define IDS_OUT_OF_MEMORY_CAPTION 74
#define IDS_CONFIRM_EXIT 111
#define IDS_WAITING_MODAL 122
#define IDS_ERROR_PREFIX 143
#define IDS_PREV_INSTANCE 144
#define IDS_CANNOT_REGISTER_CLASS 145
#define IDS_CANNOT_CREATE_WINDOW 146
#define IDS_CANNOT_CREATE_FONT 148
#define IDS_CANNOT_CREATE_DIALOG 149
#define IDS_NOT_IMPLEMENTED_FOR_TYPE 150

// Commands and the frame.
#define IDS_ENTER_URL 110
#define IDS_NO_DOCUMENT_CAPTION 117  // "%s - [No Document]"
#define IDS_LAUNCH_NOT_IN_PATH 130
#define IDS_LAUNCH_NOT_IN_DIRECTORY 131
#define IDS_NO_SOURCE 133
#define IDS_CANNOT_FORWARD 152
#define IDS_MENU_HELP_NONE 32630  // the empty help line; there is no such string

// Settings: file names in the program's directory.
#define IDS_START_PAGE 127
#define IDS_HOTLIST_FILE 128
#define IDS_GLOBHIST_FILE 129

// Loading and navigation.
#define IDS_CONNECTING_HTTP 20000
#define IDS_FINDING_ADDRESS 20003
#define IDS_ACCESSING_URL 20006
#define IDS_DOCUMENT_MOVED 20040
#define IDS_DOWNLOADING 20041
#define IDS_SIZE_BYTES 20050
#define IDS_SIZE_THOUSANDS 20051
#define IDS_SIZE_MB 20052
#define IDS_LOAD_FAILED 20062
#define IDS_NO_URL 20063

// Generated pages.
#define IDS_GHIST_TITLE 20023
#define IDS_GHIST_HEADING 20024
#define IDS_HOTLIST_TITLE 20025
#define IDS_HOTLIST_HEADING 20026

// Documents, plain text and captions.
#define IDS_FORMATTING_PLAIN_TEXT 20044
#define IDS_CONVERTING_SELECTION 20045
#define IDS_NO_DOCUMENT 20046
#define IDS_UNTITLED 20047
#define IDS_IMAGE_PLACEHOLDER 20048
#define IDS_ISINDEX_PROMPT 20049
#define IDS_TAB_MEASURE 25022  // the text whose width sets the tab stops

// Error messages (Err_Report).
#define ERR_TEXT 20054  // "%s%s": a text of its own
#define ERR_NO_MEMORY 20055
#define IDS_FILE_NOT_FOUND 20056
#define ERR_NO_NETWORK 20060
#define IDS_ADDRESS_NOT_FOUND 20061
#define IDS_HTTP_UNEXPECTED 20064
#define IDS_HTTP_BAD_REQUEST 20065
#define IDS_HTTP_FORBIDDEN 20066
#define IDS_HTTP_NOT_FOUND 20067
#define IDS_HTTP_SERVER_ERROR 20069
#define ERR_PARSE_NO_MEMORY 20070
#define ERR_HTTP_NO_MEMORY 20072
#define IDS_UNABLE_TO_SAVE 20074
#define IDS_NOT_FOUND 20077
#define IDS_CANNOT_COPY 20080
#define MSG_UNSUPPORTED_PROTOCOL 20088
#define IDS_SPM_DEENVELOPE 20101
#define IDS_SPM_NO_UNWRAP 20102
#define IDS_SPM_AS_RECEIVED 20103
#define IDS_AUTH_TOO_MANY 20104
#define IDS_AUTH_NO_METHOD 20105
#define IDS_PAYMENT_NO_METHOD 20106

// Start-up.
#define IDS_LOW_MEMORY 25012
#define IDS_PROGRAM_FILE 25013
#define IDS_URL_TOO_LONG 25014
#define IDS_NO_FIRST_WINDOW 25015

// ---- Dialogs and their controls -----------------------------------------------------------

#define IDD_PROMPT 520
#define IDC_PROMPT_TEXT 521
#define IDC_PROMPT_EDIT 522

#define IDD_FIND 1104
#define IDC_FIND_TEXT 1105
#define IDC_FIND_MATCH_CASE 1106
#define IDC_FIND_FROM_TOP 1107

#define IDD_SELECT_WINDOW 3888
#define IDC_SELECT_WINDOW_LIST 101

#define IDD_ABOUT 736
#define IDC_ABOUT_SUPPORT 743
#define IDC_ABOUT_VERSION 739
#define IDB_ABOUT 353
#define IDS_ABOUT_CAPTION 70
#define IDS_ABOUT_VERSION 71

#define IDD_LINK_COLOR 1280
#define IDC_LINK_COLOR_FIRST 1281  // 1281 to 1296: the sixteen colours
#define IDC_LINK_COLOR_LAST 1296

#define IDD_SUPPORT_INFO 992
#define IDC_SUPPORT_VERSION 993
#define IDC_SUPPORT_OS 994
#define IDC_SUPPORT_VIDEO_MODE 995
#define IDC_SUPPORT_SOUND 996
#define IDC_SUPPORT_PRINTER 997
#define IDC_SUPPORT_SAVE 998
#define IDC_SUPPORT_VERSION_LABEL 999
#define IDC_SUPPORT_OS_LABEL 1000
#define IDC_SUPPORT_VIDEO_MODE_LABEL 1001
#define IDC_SUPPORT_SOUND_LABEL 1002
#define IDC_SUPPORT_PRINTER_LABEL 1003
#define IDC_SUPPORT_NETWORK_LABEL 1004
#define IDC_SUPPORT_NETWORK 1005
#define IDC_SUPPORT_VIDEO_LABEL 1006
#define IDC_SUPPORT_VIDEO 1007
#define IDS_SUPPORT_VERSION_LABEL 90
#define IDS_SUPPORT_VIDEO_MODE 92
#define IDS_SUPPORT_NO_PRINTER 100
#define IDS_SUPPORT_NO_NETWORK 101
#define IDS_SUPPORT_NETWORK_OFF 102
#define IDS_SUPPORT_SAVE_TITLE 103
#define IDS_SUPPORT_HEADING 104
#define IDS_SUPPORT_WINSOCK 108

#define IDD_TOOL_WINDOW 656  // History and Hotlist
#define IDC_TOOL_LIST 657
#define IDC_TOOL_URL 659
#define IDC_TOOL_DELETE 660
#define IDC_TOOL_EDIT 661
#define IDC_TOOL_EXPORT 662
#define IDC_TOOL_GOTO 663
#define IDC_TOOL_CLOSE 664
#define IDS_EXPORT_HISTORY 75
#define IDS_EXPORT_HOTLIST 76

#define IDD_EDIT_HOTLIST 1120
#define IDC_EDIT_HOTLIST_TITLE_LABEL 103
#define IDC_EDIT_HOTLIST_URL_LABEL 104
#define IDC_EDIT_HOTLIST_TITLE 1121
#define IDC_EDIT_HOTLIST_URL 1122

#define IDD_SELECT_DIRECTORY 1184
#define IDS_SELECT_DIRECTORY 73

#define IDD_PREFERENCES 1088
#define IDC_PREFS_LINK_SET 1095
#define IDC_PREFS_VISITED_SET 1096

#define IDD_ERRORS 1344
#define IDC_ERRORS_TEXT 1345

// Child windows of a browser frame, and the URL bar's combo box.
#define ID_STATUSBAR 32625
#define ID_DOCWINDOW 32626
#define ID_TOOLBAR 32627
#define ID_URLBAR 32628
#define ID_BUTTONBAR 32629
#define IDC_URL_COMBO 1

// ---- Menus and commands -------------------------------------------------------------------

#define IDM_FRAME_MENU 32512

// Each command's menu help line is the string of the same number.
#define CMD_NEW_WINDOW 2
#define CMD_OPEN_URL 3
#define CMD_OPEN_LOCAL 4
#define CMD_CLOSE 5
#define CMD_SAVE_AS 6
#define CMD_PRINT 7
#define CMD_PAGE_SETUP 8
#define CMD_EXIT 10
#define CMD_CUT 11
#define CMD_COPY 12
#define CMD_PASTE 13
#define CMD_SELECT_ALL 14
#define CMD_FIND 15
#define CMD_FIND_AGAIN 16
#define CMD_VIEW_SOURCE 17
#define CMD_PREFERENCES 18
#define CMD_HELPERS 19
#define CMD_BACK 20
#define CMD_FORWARD 21
#define CMD_HOME 22
#define CMD_HISTORY 23
#define CMD_HOTLIST 24
#define CMD_ADD_CURRENT 25
#define CMD_LOAD_IMAGES 26
#define CMD_RELOAD 27
#define CMD_TILE 28
#define CMD_CASCADE 29
#define CMD_HELP 30
#define CMD_ABOUT 31
// 32 to 42: the document window's popup menu, on the element under the mouse.
#define CMD_POPUP_FIRST 32
#define CMD_POPUP_LOAD_IMAGE 32
#define CMD_POPUP_VIEW_IMAGE 33
#define CMD_POPUP_COPY_IMAGE 34
#define CMD_POPUP_WALLPAPER 35
#define CMD_POPUP_SAVE_IMAGE 36
#define CMD_POPUP_OPEN_LINK 37
#define CMD_POPUP_OPEN_LINK_NEW 38
#define CMD_POPUP_DOWNLOAD_LINK 39
#define CMD_POPUP_ADD_LINK 40
#define CMD_CLONE_WINDOW 41
#define CMD_MAKE_HOME 42
#define CMD_POPUP_LAST 42
#define CMD_STOP 43
#define CMD_NEXT_WINDOW 44
#define CMD_SELECT_WINDOW 56
#define CMD_WINDOW_FIRST 57  // 57 to 65: the Window menu's entries
#define CMD_WINDOW_LAST 65
#define CMD_UNDO 153
#define CMD_VIEW_BACKGROUND 155
#define CMD_BACKGROUND_WALLPAPER 156
#define CMD_GLOBE_FIRST 336  // 336 to 351: the globe (Stop, then Home)
#define CMD_GLOBE_LAST 351
#define CMD_CUSTOM_FIRST 32544  // 32544 + item index: the custom URL menu
#define CMD_CUSTOM_LAST 32576
#define CMD_SECURITY_FIRST 32577  // security modules' menu commands
#define CMD_SECURITY_LAST 32608

// ---- Bitmaps, icons and cursors -----------------------------------------------------------

#define IDI_NAVORA 32528
#define IDI_DOCUMENT 32529
#define IDC_LINK 325
#define IDC_BUSY_USABLE 326
#define IDB_SPLASH 352

// The globe's frames share the numbers of its commands.
#define IDB_GLOBE_FIRST 336
#define IDB_GLOBE_LAST 351

// Push buttons: up, pressed and disabled pictures.
#define IDB_URL_BACK 20
#define IDB_URL_BACK_PRESSED 32640
#define IDB_URL_BACK_DISABLED 32642
#define IDB_URL_FORWARD 21
#define IDB_URL_FORWARD_PRESSED 32641
#define IDB_URL_FORWARD_DISABLED 32643
#define IDB_PUSHBTN_DISABLED 32644  // shared by the buttons without a disabled picture of their own

#define IDB_FIND 20483
#define IDB_FIND_PRESSED 20484
#define IDB_FIND_DISABLED 20485
#define IDB_HOME 20486
#define IDB_HOME_PRESSED 20487
#define IDB_HOME_DISABLED 20488
#define IDB_PRINT 20489
#define IDB_PRINT_PRESSED 20490
#define IDB_PRINT_DISABLED 20491
#define IDB_RELOAD 20492
#define IDB_RELOAD_PRESSED 20493
#define IDB_RELOAD_DISABLED 20494
#define IDB_ADD_CURRENT 20495
#define IDB_ADD_CURRENT_PRESSED 20496
#define IDB_ADD_CURRENT_DISABLED 20497
#define IDB_HOTLIST 20498
#define IDB_HOTLIST_PRESSED 20499
#define IDB_HOTLIST_DISABLED 20500
#define IDB_HELP 20501
#define IDB_HELP_PRESSED 20502
#define IDB_HELP_DISABLED 20503
#define IDB_OPEN_URL 20504
#define IDB_OPEN_URL_PRESSED 20505
#define IDB_OPEN_URL_DISABLED 20506
#define IDB_STOP 20507
#define IDB_STOP_PRESSED 20508
#define IDB_STOP_DISABLED 20509
#define IDB_FIND_AGAIN 20510
#define IDB_FIND_AGAIN_PRESSED 20511
#define IDB_FIND_AGAIN_DISABLED 20512
#define IDB_OPEN_LOCAL 20513
#define IDB_OPEN_LOCAL_PRESSED 20514
#define IDB_OPEN_LOCAL_DISABLED 20515
#define IDB_LOAD_IMAGES 20516
#define IDB_LOAD_IMAGES_PRESSED 20517
#define IDB_LOAD_IMAGES_DISABLED 20518
#define IDB_SAVE_AS 20519
#define IDB_SAVE_AS_PRESSED 20520
#define IDB_SAVE_AS_DISABLED 20521
#define IDB_BACK 20528
#define IDB_BACK_PRESSED 20529
#define IDB_BACK_DISABLED 20530

// ---- Accelerators -------------------------------------------------------------------------

#define IDA_FRAME_ACCELERATORS 32513

#endif

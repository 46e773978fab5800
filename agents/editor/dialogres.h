// Resource ids of the editor's dialogs (find, replace and go to; page setup; run agent and the
// agent template; tab stops and colours), their controls and strings. Plain #defines, shared by
// dialogs.rc and the code; the program's resource.h includes this header.
#pragma once

// Dialog templates.
#define IDD_FIND_TEXT 106
#define IDD_REPLACE_TEXT 108
#define IDD_RUN_AGENT 118
#define IDD_TAB_STOPS 119
#define IDD_FIND_NEXT 120
#define IDD_PAGE_SETUP 121
#define IDD_REPLACE_NEXT 123
#define IDD_AGENT_TEMPLATE 127
#define IDD_GOTO_LINE 150
#define IDD_CHOOSE_COLOR 240

// Find Text and Replace Text.
#define IDC_FIND_NEXT_BUTTON 3
#define IDC_REPLACE_ALL_BUTTON 4
#define IDC_FIND_LABEL 1000
#define IDC_FIND_TEXT 1001
#define IDC_DIRECTION_DOWN 1002
#define IDC_DIRECTION_UP 1003
#define IDC_REPLACE_WITH 1004
#define IDC_DIRECTION_GROUP 1005
#define IDC_MATCH_CASE 1006
#define IDC_REPLACE_WITH_LABEL 1007
#define IDC_FIND_WHAT_LABEL 1008
#define IDC_FIND_WHAT 1011

// The modeless Find Next and Replace windows.
#define IDC_NEXT_FIND 1023
#define IDC_NEXT_FIND_TOO 1024
#define IDC_NEXT_REPLACE 1025
#define IDC_NEXT_REPLACE_ALL 1026

// Go to Line.
#define IDC_GOTO_NUMBER 1030
#define IDC_GOTO_LABEL 1031

// Page Setup.
#define IDC_HEADER_LABEL 1015
#define IDC_HEADER_TEXT 1016
#define IDC_HEADER_FILE_NAME 1017
#define IDC_FOOTER_LABEL 1018
#define IDC_FOOTER_TEXT 1019
#define IDC_FOOTER_FILE_NAME 1020
#define IDC_HEADER_TIME 1032
#define IDC_HEADER_PAGE_NUMBER 1033
#define IDC_FOOTER_TIME 1035
#define IDC_FOOTER_PAGE_NUMBER 1036
#define IDC_HEADER_GROUP 1037
#define IDC_FOOTER_GROUP 1038

// Run Agent.
#define IDC_RUN_ADD 3
#define IDC_RUN_REMOVE 4
#define IDC_RUN_NEW_ENTRY 1013
#define IDC_RUN_HISTORY 1014
#define IDC_RUN_HISTORY_LABEL 1012

// Agent Creation Template.
#define IDC_AGENT_NAME 129
#define IDC_AGENT_NAME_LABEL 132

// Set Tab Stops.
#define IDC_TAB_STOPS_LABEL 1021
#define IDC_TAB_STOPS 1022

// Choose Color.
#define IDC_COLOR_LIST 1048
#define IDC_ELEMENT_LIST 1049
#define IDC_ELEMENT_LABEL 1050
#define IDC_COLOR_LABEL 1051

// Strings.
#define IDS_AGENT_NAME 125
#define IDS_TIME_PART 157
#define IDS_PAGE_PART 158
#define IDS_FILE_PART 159

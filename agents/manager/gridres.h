// Resource ids of the grid pages (Log, Agents), the Sort dialog and the agent dialogs, shared
// by grids.rc and the code. resource.h includes this header.
#pragma once

#include "platform/mfc/stdids.h"

// Dialog templates and the grids' header popup.
#define IDD_SORT 104
#define IDD_AGENT_SELECT 105
#define IDD_BROWSE_DIR 106
#define IDD_REGISTER_AGENT 107
#define IDD_LOG_PAGE 120
#define IDD_AGENTS_PAGE 121
#define IDR_GRID_POPUP 185

// Strings.
#define IDS_LOG_DATE 115  // the Log grid's column headers, 115 to 123
#define IDS_LOG_TIME 116
#define IDS_LOG_SOURCE 117
#define IDS_LOG_TYPE 118
#define IDS_LOG_MESSAGE 119
#define IDS_LOG_AGENT_ID 120
#define IDS_LOG_AGENT 121
#define IDS_LOG_FROM 122
#define IDS_LOG_ORIGIN 123
#define IDS_PRINT_PAGE 125   // "Page #/p"
#define IDS_PRINT_USING 220  // "Using %1 on %2"
#define IDS_UNABLE_TO_OPEN_FILE 234
#define IDS_AGENT_NAME 236  // the agents grids' column headers
#define IDS_AGENT_DESCRIPTION 237
#define IDS_AGENT_RESULTS_PATH 238
#define IDS_DIR_IS_A_FILE 267
#define IDS_CELL_REQUIRED 268
#define IDS_ALREADY_REGISTERED 270
#define IDS_PATH_NOT_FOUND 271

// Controls of the Log page.
#define IDC_LOG_GRID 1003
#define IDC_LED_DAYS 1004
#define IDC_LED_TIME 1005
#define IDC_ELAPSED 1006
// Controls of the Agents page.
#define IDC_AGENT_REMOVE 1053
#define IDC_AGENTS_GRID 1054
#define IDC_AGENT_RESULTS 1055
#define IDC_LAUNCH_AGENT 1058
#define IDC_AGENT_WIZARD 1059
#define IDC_REGISTER_AGENT 1060
#define IDC_EDIT_AGENT 1061
// The register dialog's own controls.
#define IDC_REG_DESCRIPTION 1056
#define IDC_REG_AGENT_NAME 1057
#define IDC_REG_RESULTS_DIR 1144
#define IDC_REG_BROWSE 1145
// The Sort dialog.
#define IDC_SORT_KEY1 1130
#define IDC_SORT_KEY2 1131
#define IDC_SORT_KEY3 1132
#define IDC_SORT_HAVE_KEY2 1133
#define IDC_SORT_HAVE_KEY3 1134
#define IDC_SORT_KEY2_ASC 1135
#define IDC_SORT_KEY2_DESC 1136
#define IDC_SORT_KEY1_ASC 1138
#define IDC_SORT_KEY3_ASC 1139
#define IDC_SORT_KEY1_DESC 1140
#define IDC_SORT_KEY3_DESC 1141
// The agent chooser's grid and the directory dialog's new name.
#define IDC_MINI_GRID 1142
#define IDC_NEW_DIRECTORY 1143

// Commands of the grids.
#define ID_INVERT_SELECTION 32775
#define ID_SORT_ASCENDING_DLG 32810
#define ID_SORT_DESCENDING_DLG 32811
#define ID_POPUP_SORT_ASCENDING 32821
#define ID_POPUP_SORT_DESCENDING 32822
// Agent commands of the main window that the Agents page and the agent dialogs serve.
#define ID_AGENT_WIZARD 32800
#define ID_AGENT_EDIT 32802
#define ID_AGENT_REGISTER 32803
#define ID_AGENT_LAUNCH 32804

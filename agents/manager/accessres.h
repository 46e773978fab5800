// Resource ids of the Access page and its two trees (included by the program's resource.h).
#pragma once

#ifndef IDD_ACCESS_PAGE
#define IDD_ACCESS_PAGE 122
#endif

// Controls of the page.
#define IDC_RESOURCE_TREE 1010
#define IDC_ACCESS_GROUP 1011
#define IDC_RESOURCES_LABEL 1012
#define IDC_GROUP_LABEL 1013
#define IDC_ACCESS_TREE 1014
#define IDC_ACCESS_LABEL 1015
#define IDC_REFRESH_RESOURCES 1017
#define IDC_SAVE_ACCESS 1018

// Tree pictures. Each expand box has a greyed form for greyed nodes.
#define IDB_TREE_PLUS 103
#define IDB_TREE_MINUS 104
#define IDB_FOLDER_OPEN 107
#define IDB_FOLDER_CLOSED 108
#define IDB_TREE_PLUS_GRAYED 109
#define IDB_TREE_MINUS_GRAYED 110
#define IDB_PAGE 119
#define IDB_DRIVE_REMOVABLE 120
#define IDB_DRIVE_FIXED 121
#define IDB_DRIVE_CDROM 122
#define IDB_DRIVE_REMOTE 123
#define IDB_COMPUTER 124
#define IDB_CLASS_READWRITE_OPEN 125
#define IDB_CLASS_READWRITE_CLOSED 126
#define IDB_CLASS_READ_OPEN 127
#define IDB_CLASS_READ_CLOSED 128
#define IDB_CLASS_WRITE_OPEN 129
#define IDB_CLASS_WRITE_CLOSED 130
// The manager's own rights on a directory: none, read, write, both.
#define IDB_RIGHTS_NONE 273
#define IDB_RIGHTS_READ 274
#define IDB_RIGHTS_WRITE 275
#define IDB_RIGHTS_READWRITE 276

// Strings.
#define IDS_NO_ACCESS_CLASSES 130
#define IDS_ACCESS_NOT_REMOVABLE 131
#define IDS_ACCESS_SAVE_FAILED 132
#define IDS_DRIVE_NAME 219

// The PCTREE tree control: nodes under nodes, each with a text, two pictures, an expand button
// and a 32-bit user value, several selected at once, greying, and a notification callback for
// clicks, open requests and drag starts. Every call takes the control's window first; a call on
// a window that is not a control of this process, or with a node of another control or one
// already deleted, fails (0, NULL or -1) and changes nothing.
#pragma once
#include <windows.h>

#include <stddef.h>

#define PCTREE_CLASS "PCTREE"

// Notification codes given to the notification callback. The current notification record
// (PCC_NOTIF*) describes the node concerned while the callback runs.
#define PCN_CLICK 1184  // a left-button press on a node (or its expand button)
#define PCN_OPENREQUEST \
    1194                    // a double click on a node, Right on a closed one, Left on an open one
#define PCN_DRAGSTART 1214  // the pressed node moved the drag distance or was held the time-out
#define PCN_SELCHANGE 1224  // the user changed the selection (click or key)

typedef struct PcTreeNode_* HPCNODE;

// Called on every notification with the value given with the callback.
typedef LRESULT(CALLBACK* PCNOTIFYPROC)(HWND tree, UINT code, LPARAM data);
// Called for every node that the control deletes, before it goes: its text, user data and
// place in the tree can still be read. Nodes are given parent before children.
typedef void(CALLBACK* PCDELETENODEPROC)(HWND tree, HPCNODE node);

#pragma pack(push, 1)
// One node definition of a block made by PCC_NODEDEFALLOC. The program sets the text, pictures
// and expand button through the PCC_NODEDEFSET* calls and may write the user value directly;
// PCT_ADDCHILDREN fills in the node made from it.
typedef struct tagPCNODEDEF {
    WORD wSize;          // 0: 84
    WORD wReserved1;     // 2
    HPCNODE hNode;       // 4: the node made from this definition
    WORD wReserved2;     // 8
    DWORD dwUserData;    // 10: the node's user value
    LPSTR lpszText;      // 14: a copy owned by the block, NULL for none
    WORD wTextLength;    // 18
    short nBitmap[2];    // 20: picture definitions of slots 0 and 1, -1 for none
    short nMicro;        // 24: the expand button's definition, -1 for none
    BYTE reserved3[58];  // 26
} PCNODEDEF, *LPPCNODEDEF;
#pragma pack(pop)

#ifndef RC_INVOKED
static_assert(sizeof(PCNODEDEF) == 84, "node definitions are 84-byte records");
static_assert(offsetof(PCNODEDEF, hNode) == 4 && offsetof(PCNODEDEF, dwUserData) == 10,
              "programs read the node and write the user value at these offsets");

// Registers the window class (global to the process); safe to call again.
BOOL PcTree_Register(HINSTANCE instance);

// Callbacks; NULL removes one.
int PCC_SETNOTIFICATIONCALLBACK(HWND tree, PCNOTIFYPROC proc, LPARAM data);
int PCC_SETDELETENODECALLBACK(HWND tree, PCDELETENODEPROC proc);

// Look. Slots 0 and 1 hold a node's pictures, slot 2 its expand button; a level is indented by
// slot 2's width. A picture that is larger than its slot is clipped; `center` centres a smaller
// one, else it sits at the slot's top left. Magenta pixels of a picture are transparent.
int PCC_SETBITMAPSPACE(HWND tree, int slot, int width, int height, BOOL center);
int PCC_HILIGHTTEXTONLY(HWND tree);  // the selection marks the text alone, not the pictures
int PCC_SETXSPACEBEFORETEXT(HWND tree, int pixels);
int PCC_SETXSPACEAFTERTEXT(HWND tree, int pixels);
int PCC_GETITEMNODEHEIGHT(HWND tree);  // the height of a node line in pixels

// A drag starts when the pressed node moved dx or dy pixels, or after the button was held for
// the time-out (0: never by time).
int PCC_SETDRAGDIST(HWND tree, int dx, int dy);
int PCC_SETDRAGSTARTTIMEOUT(HWND tree, UINT milliseconds);

// Picture definitions: a number names one bitmap, or an open and a closed one (shown while the
// node is open or closed). The program keeps the bitmaps alive while the control shows them. A
// number already in use is not replaced: the definition then takes the lowest free number above
// it. Each returns the number used, or -1 (no bitmap, a negative number).
int PCC_BITMAPDEFSETBITMAP(HWND tree, int number, HBITMAP bitmap);
int PCC_BITMAPDEFSETOPENCLOSE(HWND tree, int number, HBITMAP open, HBITMAP closed);
// Expand-button definitions (their own numbers), with the forms shown on a greyed node (NULL:
// the plain form). A node whose button number has no definition shows a plus/minus box.
int PCC_MICRODEFSETOPENCLOSE(HWND tree, int number, HBITMAP open, HBITMAP open_grayed,
                             HBITMAP closed, HBITMAP closed_grayed);

// Node definition blocks: `count` records (0 is a valid empty block), NULL for want of memory.
LPPCNODEDEF PCC_NODEDEFALLOC(HWND tree, int count);
int PCC_NODEDEFFREE(HWND tree, LPPCNODEDEF block);
// Copies at most `length` characters of the text (all of it when length is negative).
int PCC_NODEDEFSETTEXT(HWND tree, LPPCNODEDEF block, int index, LPCSTR text, int length);
int PCC_NODEDEFSETBITMAP(HWND tree, LPPCNODEDEF block, int index, int slot, int number);
int PCC_NODEDEFSETMICRO(HWND tree, LPPCNODEDEF block, int index, int number);

// Makes `count` nodes from the block, in block order after the parent's children (parent NULL:
// top-level nodes) and opens the parent so they show. 0 on success; nothing is made on failure.
int PCT_ADDCHILDREN(HWND tree, HPCNODE parent, LPPCNODEDEF block, int count);

// Walking; NULL at the end.
HPCNODE PCT_GETROOTNODE(HWND tree);  // the first top-level node
HPCNODE PCT_GETFIRSTCHILD(HWND tree, HPCNODE node);
HPCNODE PCT_GETNEXTSIBLING(HWND tree, HPCNODE node);
HPCNODE PCT_GETPARENT(HWND tree, HPCNODE node);

// Deleting: the node's children (the node itself) and all below them.
int PCT_DELETECHILDREN(HWND tree, HPCNODE node);
int PCC_DELETENODE(HWND tree, HPCNODE node);

// Opens (shows the children of) or closes a node; closing deselects the nodes it hides.
int PCT_SHOWCHILDREN(HWND tree, HPCNODE node, BOOL show);

// The selected nodes in the order they were selected (a Shift range in its shown order).
int PCC_GETSELECTIONCOUNT(HWND tree);
HPCNODE PCC_GETFIRSTSELECTEDNODE(HWND tree);
HPCNODE PCC_GETNEXTSELECTEDNODE(HWND tree, HPCNODE node);

int PCC_GRAYNODE(HWND tree, HPCNODE node, BOOL grayed);
BOOL PCC_ISNODEGRAYED(HWND tree, HPCNODE node);
LPCSTR PCC_GETNODETEXT(HWND tree, HPCNODE node);  // valid while the node lives
int PCC_SETNODEUSERDATA(HWND tree, HPCNODE node, DWORD value);
DWORD PCC_GETNODEUSERDATA(HWND tree, HPCNODE node);
// A node's picture definition in slot 0 or 1, and its expand button's; -1 for none (or no node).
int PCC_GETNODEBITMAP(HWND tree, HPCNODE node, int slot);
int PCC_GETNODEMICRO(HWND tree, HPCNODE node);

// Hit testing: sets the current notification record to the node line under a client point;
// TRUE when there is one. The record's index is the line's place among the shown lines.
BOOL PCC_CONVERTPOINTTONOTIF(HWND tree, int x, int y);
HPCNODE PCC_NOTIFGETNODE(HWND tree);
int PCC_NOTIFGETINDEX(HWND tree);  // -1 without a node
BOOL PCC_NOTIFISNODEOPENED(HWND tree);
BOOL PCC_NOTIFISMICROBITMAPHIT(HWND tree);

// Frames the shown line with this index as a drop place (-1: none). `reserved` is 0. The frame
// stays where it is put until it is set again.
int PCC_SETITEMDROPTRACKINGRECT(HWND tree, int index, int reserved);
#endif

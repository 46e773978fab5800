// The tree base of the Access page: the shared pictures and settings, the root node, opening on
// request and the node-deleted notification.
#include "agents/manager/tarviktree.h"

#include "agents/manager/accessres.h"

// Prepares a tree control for its nodes and turns its notifications into method calls. The
// constructor registers the shared drag format, and InitTree then sets spacing, drag behaviour and
// pictures. InitTree must succeed before CreateRoot or GetDrivePicture is used, since both take
// picture numbers from m_nPicture, which it fills. Clicks on the expand mark and open requests end
// in OnOpenRequest, and deleted nodes travel from the static callback through a window message to
// OnNodeDeleted.
IMPLEMENT_DYNAMIC(CTarvikTree, CNodeCtrl)

BEGIN_MESSAGE_MAP(CTarvikTree, CNodeCtrl)
ON_MESSAGE(TREEN_NODEDELETED, OnTreeNotification)
END_MESSAGE_MAP()

UINT CTarvikTree::s_cfTreeFormat = 0;

CTarvikTree::CTarvikTree() {
    // Zero means not yet registered. The number is static, so every tree in the process offers and
    // recognises the same format.
    if (!s_cfTreeFormat) s_cfTreeFormat = RegisterClipboardFormatA("Tarvik ResTree Copy");
}

CTarvikTree::~CTarvikTree() = default;

// A static callback has no object, so it sends a message to the tree's window, whose message map
// finds the object. SendMessage returns only after the handler has finished with the node.
void CALLBACK CTarvikTree::DeleteNodeCallback(HWND hTree, HPCNODE hNode) {
    ::SendMessage(hTree, TREEN_NODEDELETED, 0, (LPARAM)hNode);
}

BOOL CTarvikTree::InitTree() {
    m_formatEtc.cfFormat = (CLIPFORMAT)s_cfTreeFormat;
    m_formatEtc.ptd = nullptr;
    m_formatEtc.dwAspect = DVASPECT_CONTENT;
    m_formatEtc.lindex = -1;
    m_formatEtc.tymed = TYMED_HGLOBAL;
    // If the base fails, nothing below is set up and the picture numbers must not be used.
    if (!CNodeCtrl::InitTree()) return FALSE;
    SetDeleteNodeCallback(DeleteNodeCallback);

    for (int slot = 0; slot < 3; ++slot) SetBitmapSpace(slot, 28, 21, 1);
    HilightTextOnly();
    SetXSpaceBeforeText(4);
    SetXSpaceAfterText(4);
    int height = GetItemNodeHeight();
    SetDragDist(height, height);
    SetDragStartTimeout(500);

    m_bmComputer.LoadBitmap(IDB_COMPUTER);
    m_bmRemovable.LoadBitmap(IDB_DRIVE_REMOVABLE);
    m_bmRemote.LoadBitmap(IDB_DRIVE_REMOTE);
    m_bmFixed.LoadBitmap(IDB_DRIVE_FIXED);
    m_bmCdrom.LoadBitmap(IDB_DRIVE_CDROM);
    m_bmFolderOpen.LoadBitmap(IDB_FOLDER_OPEN);
    m_bmFolderClosed.LoadBitmap(IDB_FOLDER_CLOSED);
    m_bmPage.LoadBitmap(IDB_PAGE);
    m_bmMinus.LoadBitmap(IDB_TREE_MINUS);
    m_bmMinusGrayed.LoadBitmap(IDB_TREE_MINUS_GRAYED);
    m_bmPlus.LoadBitmap(IDB_TREE_PLUS);
    m_bmPlusGrayed.LoadBitmap(IDB_TREE_PLUS_GRAYED);

    // The control may assign another number than the one requested, so nodes must use the stored
    // result, not the kPic constant. The order matters too: the page picture's request at the end
    // relies on the remote drive's number being taken already.
    m_nPicture[kPicComputer] = KeptNumber(BitmapDefSetBitmap(kPicComputer, m_bmComputer));
    m_nPicture[kPicRemovable] = KeptNumber(BitmapDefSetBitmap(kPicRemovable, m_bmRemovable));
    m_nPicture[kPicRemote] = KeptNumber(BitmapDefSetBitmap(kPicRemote, m_bmRemote));
    m_nPicture[kPicFixed] = KeptNumber(BitmapDefSetBitmap(kPicFixed, m_bmFixed));
    m_nPicture[kPicCdrom] = KeptNumber(BitmapDefSetBitmap(kPicCdrom, m_bmCdrom));
    m_nPicture[kPicFolder] =
        KeptNumber(BitmapDefSetOpenClose(kPicFolder, m_bmFolderOpen, m_bmFolderClosed));
    // Asked for as the remote drive's number, which is in use: the control gives the next free
    // one and the remote drive keeps its picture.
    m_nPicture[kPicPage] = KeptNumber(BitmapDefSetBitmap(kPicRemote, m_bmPage));
    MicroDefSetOpenClose(kMicroExpand, m_bmMinus, m_bmMinusGrayed, m_bmPlus, m_bmPlusGrayed);
    return TRUE;
}

int CTarvikTree::GetDrivePicture(UINT nDriveType) const {
    switch (nDriveType) {
        case DRIVE_REMOVABLE:
            return m_nPicture[kPicRemovable];
        case DRIVE_FIXED:
            return m_nPicture[kPicFixed];
        case DRIVE_REMOTE:
            return m_nPicture[kPicRemote];
        case DRIVE_CDROM:
            return m_nPicture[kPicCdrom];
        default:
            return (int)nDriveType;
    }
}

BOOL CTarvikTree::CreateRoot(LPCSTR lpszText) {
    LPPCNODEDEF defs = NodeDefAlloc(1);
    if (!defs) return FALSE;
    NodeDefSetText(defs, 0, lpszText);
    NodeDefSetBitmap(defs, 0, 0, m_nPicture[kPicComputer]);
    // A null parent puts the node at the top level, and 0 is the success result. The definition
    // block is freed either way.
    BOOL ok = AddChildren(nullptr, defs, 1) == 0;
    NodeDefFree(defs);
    return ok;
}

LRESULT CTarvikTree::OnNodeClick() {
    // Only a click on the small expand picture opens or closes the node; a click elsewhere on it
    // does nothing here.
    if (NotifIsMicroBitmapHit()) return OnOpenRequest();
    return 0;
}

LRESULT CTarvikTree::OnOpenRequest() {
    HPCNODE node = NotifGetNode();
    // The present state is inverted, so the same request opens a closed node and closes an open
    // one. A notification without a node is ignored.
    if (node) ShowChildren(node, !NotifIsNodeOpened());
    return 0;
}

LRESULT CTarvikTree::OnNodeDeleted(HPCNODE) { return 0; }

LRESULT CTarvikTree::OnTreeNotification(WPARAM, LPARAM lParam) {
    return OnNodeDeleted((HPCNODE)lParam);
}

// The window's end deletes the object, so a tree must be created with new and not touched after
// its window is destroyed.
void CTarvikTree::PostNcDestroy() { delete this; }

// CTarvikTree: what the Access page's two trees share: the clipboard format of tree drags, the
// node pictures, spacing and drag settings, the root node, opening and closing on request, the
// node-deleted notification, and an object that deletes itself with its window.
#pragma once
#include <objidl.h>

#include "agents/manager/nodectrl.h"
#include "platform/mfc/cbitmap.h"

// Sent to a tree's own window for every node its control deletes (lParam the node), and by the
// access tree to its page after one of its nodes went (lParam 0).
#define TREEN_NODEDELETED (WM_USER + 300)

class CTarvikTree : public CNodeCtrl {
    DECLARE_DYNAMIC(CTarvikTree)
  public:
    // The picture definitions the trees ask for; the control may number them otherwise (see
    // GetPicture).
    enum {
        kPicComputer = 0,
        kPicRemovable = 1,
        kPicRemote = 2,
        kPicFixed = 3,
        kPicCdrom = 4,
        kPicFolder = 5,
        kPicPage = 6,  // asked for as 2; kept, not shown
        kPicCount = 7,
        kMicroExpand = 0,
    };

    CTarvikTree();
    ~CTarvikTree() override;

    // The base's, then the delete callback, the spacing and drag settings and the pictures.
    BOOL InitTree() override;
    // A top-level node with the text and the computer picture; FALSE for want of memory.
    BOOL CreateRoot(LPCSTR lpszText);
    virtual void Populate() {}

    // A click on the expand button asks for opening; an open request opens a closed node and
    // closes an open one.
    LRESULT OnNodeClick() override;
    LRESULT OnOpenRequest() override;
    // A node of this tree's control was deleted.
    virtual LRESULT OnNodeDeleted(HPCNODE hNode);

    // The definition number the control gave for one of the pictures above (0 when refused).
    int GetPicture(int nPicture) const { return m_nPicture[nPicture]; }
    // The picture a drive of this type shows: the drive's picture for removable, fixed, remote
    // and CD-ROM drives, the type value itself for any other.
    int GetDrivePicture(UINT nDriveType) const;
    // "Tarvik ResTree Copy", registered by the first tree.
    static UINT GetTreeFormat() { return s_cfTreeFormat; }
    const FORMATETC& GetFormatEtc() const { return m_formatEtc; }

  protected:
    LRESULT OnTreeNotification(WPARAM wParam, LPARAM lParam);
    void PostNcDestroy() override;
    // A bitmap definition's number, a refused one (negative) taken as 0.
    static int KeptNumber(int nResult) { return nResult < 0 ? 0 : nResult; }

    static UINT s_cfTreeFormat;

    FORMATETC m_formatEtc = {};
    int m_nPicture[kPicCount] = {};
    // The item framed as the drop place, -1 for none.
    int m_nDropHighlight = -1;

    CBitmap m_bmComputer, m_bmRemovable, m_bmRemote, m_bmFixed, m_bmCdrom;
    CBitmap m_bmFolderOpen, m_bmFolderClosed, m_bmPage;
    CBitmap m_bmMinus, m_bmMinusGrayed, m_bmPlus, m_bmPlusGrayed;

    DECLARE_MESSAGE_MAP()

  private:
    static void CALLBACK DeleteNodeCallback(HWND hTree, HPCNODE hNode);
};

// CResourceTree: the Access page's left tree, "my resources": every drive, and below each its
// directories, read from the disk when a node is first opened. Each node shows the manager's
// own rights on the directory and the kind of drive or a folder; nodes are dragged from here
// onto the access tree.
#pragma once
#include "agents/manager/resourceobject.h"
#include "agents/manager/tarviktree.h"

class CResourceTree : public CTarvikTree {
    DECLARE_DYNAMIC(CResourceTree)
  public:
    // Attaches to the page's control and fills the drives from the list, building the list on
    // first use (it is kept by the page's data, so drives are read once per run).
    CResourceTree(CWnd* pPage, UINT nID, CResourceList* pDrives);
    ~CResourceTree() override;

    BOOL InitTree() override;
    void Populate() override;
    // Every drive of the system, with its picture and name.
    void BuildDriveList();
    // The drive nodes under the root, rights and expand buttons measured anew.
    void FillDrives();
    // The drive nodes made again; the subdirectories read so far are forgotten, so the next
    // opening reads the disk again.
    void Refresh();
    // The node of the current notification opened, closed or read from the disk.
    void OpenNode();
    // A drag of the current notification's node, unless it is the root, already granted or
    // without rights.
    void BeginDrag();

    LRESULT OnOpenRequest() override;
    LRESULT OnDragStart() override;

    // The resource tree of this thread behind a window; NULL for any other window.
    static CResourceTree* FromTreeWindow(HWND hWnd);
    CResourceObject* GetNodeObject(HPCNODE hNode) {
        return reinterpret_cast<CResourceObject*>(GetNodeUserData(hNode));
    }
    int GetRightsPicture(WORD wRights) const { return m_nRightsPicture + (wRights & 3); }

  protected:
    // TRUE when the directory holds a subdirectory that a listing shows.
    static BOOL HasSubdirectory(const CString& strPath);
    // Reads the object's subdirectories into its children list, sorted.
    static void ReadChildren(CResourceObject* pObject, int nFolderPicture);
    // Nodes under hNode for the objects of its children list.
    BOOL AddChildNodes(HPCNODE hNode, CResourceObject* pObject);

    CResourceList* m_pDrives;
    CBitmap m_bmRights[4];
    // The number kept for the first rights picture; the others follow it.
    int m_nRightsPicture = 0;
};

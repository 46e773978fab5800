// CAccessTree: the Access page's right tree, "agent access": one node per access class of the
// registry record Access, with the directories each class grants. Directories are dropped here
// from the resource tree, removed with Delete, and read from and written to an access file.
#pragma once
#include "agents/manager/resourceobject.h"
#include "agents/manager/tarviktree.h"
#include "agents/manager/treedrag.h"
#include "platform/mfc/cmapstringtoptr.h"

// The user data of an access-tree node: 0 for the root and the classes, 1 for a resource read
// from the access file, else the CResourceObject that was dropped.
enum : DWORD { kAccessNodeClass = 0, kAccessNodeFromFile = 1 };

class CAccessTree : public CTarvikTree, public CTreeDropTarget {
    DECLARE_DYNAMIC(CAccessTree)
  public:
    // Attaches to the page's control, makes the root and a node for each access class of the
    // Access record below lpszRoot (NULL: the agent root). The drive list is not used.
    CAccessTree(CWnd* pPage, UINT nID, CResourceList* pDrives, LPCSTR lpszRoot = nullptr);
    ~CAccessTree() override;

    // The base's, then registration as a drop target for the tree format and the three class
    // pictures.
    BOOL InitTree() override;

    // Every class loses its resources, then takes those the file lists under its key.
    BOOL LoadAccessFile(LPCSTR lpszFile);
    // Writes the classes that hold resources (creating a missing file); FALSE when it failed.
    BOOL SaveAccessFile(LPCSTR lpszFile);

    // The rights a class key grants: "[r]" read, "[w]" write, "[rw]" both; any other none.
    static WORD ClassRights(LPCSTR lpszKey);
    // A resource may go into a class when it has at least every right the class grants.
    static BOOL MayGoInto(WORD wResourceRights, WORD wClassRights) {
        return (wResourceRights & wClassRights) == wClassRights;
    }
    // The class key of a class node; empty for any other node.
    CString GetClassKey(HPCNODE hClass) const;
    HPCNODE GetClassNode(LPCSTR lpszKey) const;
    int GetClassCount() const { return m_classMap.GetCount(); }
    int GetFirstClassPicture() const { return m_nClassPicture; }
    WORD GetRefusedDeletes() const { return m_nRefusedDeletes; }

    // Access nodes dropped from these resources (and their subdirectories) keep their paths as
    // if read from the file, so none refers to the objects once they are deleted.
    static void ForgetResources(CResourceList* pList);
    static void ForgetResource(CResourceObject* pObject);

    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pData, DWORD grfKeyState, POINTL pt,
                                   DWORD* pdwEffect) override;

    // The drop's work once the source tree is known (also for tests): the source's selected,
    // ungreyed resources that the drop rule lets into the class at the client point go there.
    // FALSE when nothing could be added.
    BOOL DropSelection(HWND hSourceTree, POINT ptClient);

    LRESULT OnNodeDeleted(HPCNODE hNode) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnDestroy();

  protected:
    void BuildClasses(LPCSTR lpszRoot);
    // One resource line of an access file under the current class.
    void AddResource(LPCSTR lpszLine);
    // The node under a screen point, NULL for none.
    HPCNODE NodeAtScreenPoint(POINTL pt, int* pnIndex);
    void ClearDropHighlight();

    CWnd* m_pPage;
    CMapStringToPtr m_classMap;
    HPCNODE m_hCurrentClass = nullptr;
    CBitmap m_bmClass[6];
    int m_nClassPicture = 0;
    WORD m_nRefusedDeletes = 0;
    // The node under the last drag-over point.
    HPCNODE m_hOverNode = nullptr;
    // The resource tree that the last drop came from, whose nodes are ungreyed again.
    HWND m_hResourceTree = nullptr;

    DECLARE_MESSAGE_MAP()
};

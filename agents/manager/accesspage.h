// The Access tab page: the resources of this computer beside the access classes of the agents,
// with the access group shown, Save and Refresh. CVAgentAccess is the page's data for the whole
// run (the access index and the drives, read once); DAdidoAccess its dialog (template 122).
#pragma once
#include "agents/manager/resourceobject.h"
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"
#include "platform/mfc/cbutton.h"
#include "platform/mfc/ccombobox.h"

class CAccessIndex;
class CAccessTree;
class CResourceTree;

class CVAgentAccess;

class DAdidoAccess : public CTabDlgs {
    DECLARE_DYNAMIC(DAdidoAccess)
  public:
    explicit DAdidoAccess(CWnd* pParentWnd);

    // The resource tree on control 1010 and the access tree on 1014, over the drive list.
    void CreateTrees(CResourceList* pDrives);
    // The index's groups into the combo box; the first group's access file into the access tree.
    void Init(CAccessIndex* pIndex);

    BOOL OnInitDialog() override;
    // The page in the strip's area, its controls laid out over it.
    BOOL PlaceInRect(const CRect& rect) override;

    void OnSave();
    void OnRefresh();
    LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
    LRESULT OnTreeNodeDeleted(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    CAccessTree* GetAccessTree() const { return m_pAccessTree; }
    CResourceTree* GetResourceTree() const { return m_pResourceTree; }
    // The access file of the group on show, as the index names it (its directory resolved).
    CString GetShownAccessFile() const;

    CString m_strGroup = "default";
    // The page data that keeps this dialog, told when the dialog goes.
    CVAgentAccess* m_pPageData = nullptr;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void EnableSave(BOOL bEnable);

    CComboBox m_cbGroups;
    CResourceTree* m_pResourceTree = nullptr;  // owned by its window
    CAccessTree* m_pAccessTree = nullptr;      // owned by its window
    CResourceList* m_pDrives = nullptr;
    CAccessIndex* m_pIndex = nullptr;
    int m_nShownGroup = 0;

    DECLARE_MESSAGE_MAP()
};

class CVAgentAccess : public CVTabDlgs {
    DECLARE_DYNAMIC(CVAgentAccess)
  public:
    // Reads the access index.
    explicit CVAgentAccess(CWnd* pTabStrip);
    // The drives and their subdirectories go, then the index (not written here).
    ~CVAgentAccess() override;

    BOOL Show() override;
    BOOL Hide() override;

    // The dialog's window is going: the page data no longer has one.
    void OnDialogDestroyed(DAdidoAccess* pDialog) {
        if (m_pDialog == (CTabDlgs*)pDialog) m_pDialog = nullptr;
    }
    CAccessIndex* GetIndex() const { return m_pIndex; }
    CResourceList& GetDrives() { return m_drives; }

  protected:
    CAccessIndex* m_pIndex;
    CResourceList m_drives;
};

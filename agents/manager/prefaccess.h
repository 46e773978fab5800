// The Access preferences sub-page (template 125): the engine's access trace, and the colours
// of the access page's trees.
#pragma once
#include "agents/common/colorcombobox.h"
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"

class CPreferencesAccess : public CTabDlgs {
    DECLARE_DYNAMIC(CPreferencesAccess)
  public:
    explicit CPreferencesAccess(CWnd* pParentWnd);

    BOOL OnInitDialog() override;

    void OnAccessTrace();
    void OnColorType();
    void OnColor();
    void OnFont();

    // The AgentMgr property of a colour type: "accclr" and the type's suffix.
    static CString ColorProperty(int nType);

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // The colour item of the selected type's colour selected (none when it is not listed).
    void SelectTypeColor();

    int m_bTrace = FALSE;
    CComboBox m_cbType;
    CColorComboBox m_cbColor;

    DECLARE_MESSAGE_MAP()
};

class CVPreferencesAccess : public CVTabDlgs {
    DECLARE_DYNAMIC(CVPreferencesAccess)
  public:
    explicit CVPreferencesAccess(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
};

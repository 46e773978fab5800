// The Agent Creation Template dialog: the new agent's name, and the TRAC skeleton the Agent
// Template command inserts for it.
#pragma once
#include "platform/mfc/cdialog.h"

class DAdidoTemplateDlg : public CDialog {
  public:
    explicit DAdidoTemplateDlg(CWnd* pParent = nullptr);

    CString m_strAgentName;
    CString m_strSkeleton;

    BOOL OnInitDialog() override;
    // The skeleton for the entered name (kept in m_strSkeleton).
    const CString& MakeSkeleton();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The list of required files that were not found, shown before the manager ends.
#pragma once
#include "platform/mfc/cdialog.h"
#include "platform/mfc/cstringlist.h"

class CMissingComponentsDlg : public CDialog {
    DECLARE_DYNAMIC(CMissingComponentsDlg)
  public:
    explicit CMissingComponentsDlg(const CStringList* pMissing, CWnd* pParentWnd = nullptr);
    BOOL OnInitDialog() override;

  protected:
    const CStringList* m_pMissing;
};

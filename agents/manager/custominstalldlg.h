// The Create Custom Install dialog of the Global preferences: a list of drives that stays
// empty, and OK or Cancel.
#pragma once
#include "platform/mfc/cdialog.h"

class CCustomInstallDlg : public CDialog {
    DECLARE_DYNAMIC(CCustomInstallDlg)
  public:
    explicit CCustomInstallDlg(CWnd* pParentWnd = nullptr);
};

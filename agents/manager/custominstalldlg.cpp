// The Create Custom Install dialog.
#include "agents/manager/custominstalldlg.h"

#include "agents/manager/resource.h"

IMPLEMENT_DYNAMIC(CCustomInstallDlg, CDialog)

CCustomInstallDlg::CCustomInstallDlg(CWnd* pParentWnd) : CDialog(IDD_CUSTOM_INSTALL, pParentWnd) {}

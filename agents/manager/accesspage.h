// The Access tab page: its dialog (template 122) and its page data.
#pragma once
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"

class DAdidoAccess : public CTabDlgs {
    DECLARE_DYNAMIC(DAdidoAccess)
  public:
    explicit DAdidoAccess(CWnd* pParentWnd);
    BOOL OnInitDialog() override;
};

class CVAgentAccess : public CVTabDlgs {
    DECLARE_DYNAMIC(CVAgentAccess)
  public:
    explicit CVAgentAccess(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
};

// The Agents tab page: its dialog (template 121) and its page data.
#pragma once
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"

class DAdidos : public CTabDlgs {
    DECLARE_DYNAMIC(DAdidos)
  public:
    explicit DAdidos(CWnd* pParentWnd);
    BOOL OnInitDialog() override;
};

class CVAgents : public CVTabDlgs {
    DECLARE_DYNAMIC(CVAgents)
  public:
    explicit CVAgents(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
};

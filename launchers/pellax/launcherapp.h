// pellax's application: starts the agent engine on the agent file of its command line and ends.
#pragma once
#include "platform/mfc/cwinapp.h"

class CLauncherApp : public CWinApp {
  public:
    CLauncherApp() : CWinApp("pellax") {}
    ~CLauncherApp() override;
    void Serialize(CArchive& ar) override;
    BOOL InitInstance() override;
    int ExitInstance() override;

  private:
    HANDLE m_hInstanceMutex = nullptr;
};

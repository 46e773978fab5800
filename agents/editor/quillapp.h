// The editor's application object: start-up in its order, the idle colouring, the About box.
#pragma once
#include "platform/mfc/coletemplateserver.h"
#include "platform/mfc/cwinapp.h"

class CQuillApp : public CWinApp {
  public:
    CQuillApp();

    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    void OnAppAbout();
    // The program's one Page Setup dialog, whose settings the printed pages use.
    void OnFilePageSetup();

    COleTemplateServer m_server;

    DECLARE_MESSAGE_MAP()
};

// The class id under which the editor serves automation clients.
extern const CLSID kQuillDocumentClsid;

// The agent manager's application: the checks before any window opens, the backups of the agent
// registry tree, one running copy, the programs it starts, and the warnings when Windows'
// resources run low.
#pragma once
#include "platform/mfc/coletemplateserver.h"
#include "platform/mfc/cstringlist.h"
#include "platform/mfc/cwinapp.h"

class CSplashDlg;

class CZelMgrApp : public CWinApp {
    DECLARE_DYNAMIC(CZelMgrApp)
  public:
    CZelMgrApp();
    // The exit: lasttime.reg written and Running "N", after a start that came through.
    ~CZelMgrApp() override;

    BOOL InitApplication() override;
    BOOL InitInstance() override;
    BOOL OnIdle(LONG lCount) override;

    // Starts the program (a command line with its path and arguments quoted); a start that fails
    // is reported with message 104.
    virtual BOOL RunProgram(LPCSTR lpszCommandLine, int nCmdShow);
    // The component's program path, quoted, and a blank; empty (and reported) when its record
    // does not load.
    CString GetComponentCommand(LPCSTR lpszKey);
    void ReportMissingComponent(LPCSTR lpszName);
    // The editor, on the agent's start-up script (none for an empty name).
    void LaunchEditor(LPCSTR lpszAgent);
    void LaunchLauncher(LPCSTR lpszAgent);
    // The engine's start-up components, unless the engine runs.
    BOOL StartEngine();
    // The tree replaced by the backup (1sttime.reg when the file is missing).
    BOOL RestoreRegistry(LPCSTR lpszFile);
    BOOL CheckRequiredFile(LPCSTR lpszFile);
    // The missing ones are listed in the Missing Components dialog.
    BOOL CheckRequiredFiles(const CStringList& files);
    BOOL CheckRegDat();
    void OnAppAbout();

    // The idle work's resource warnings: the thresholds as they stand.
    UINT GetUserThreshold() const { return m_nUserThreshold; }
    UINT GetGdiThreshold() const { return m_nGdiThreshold; }
    void SetIdleInterval(UINT nInterval) { m_nIdleInterval = nInterval; }

    // The agent root of the registry (string 105).
    static CString AgentRoot();

    static const char kMainWindowClass[];
    static const CLSID clsid;

  protected:
    // Brings the running copy's window forward; FALSE when another copy runs.
    BOOL TakeSingleInstance();
    // The idle work's check of the resources and the pages' timer.
    void CheckResources();
    void DestroySplash();

    LONG m_lNextIdleCheck = 0;
    UINT m_nIdleInterval = 0;
    LONG m_lLastIdleCount = 0;
    UINT m_nGdiThreshold = 10;
    UINT m_nUserThreshold = 10;
    COleTemplateServer m_server;

    CSplashDlg* m_pSplash = nullptr;
    HANDLE m_hInstanceMutex = nullptr;
    BOOL m_bStarted = FALSE;

    DECLARE_MESSAGE_MAP()
};

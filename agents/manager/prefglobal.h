// The Global preferences sub-page (template 126): password protection through the password
// library VELDUR.DLL beside the program, the engine's icon animation and start-up state, the
// pages' memory use, and Restore Previous Setup.
#pragma once
#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"
#include "platform/mfc/cbutton.h"
#include "platform/mfc/ccombobox.h"

class CPreferencesGlobal : public CTabDlgs {
    DECLARE_DYNAMIC(CPreferencesGlobal)
  public:
    // Reads the engine's Startup and Animation and the manager's tabstop, and loads the
    // password library.
    explicit CPreferencesGlobal(CWnd* pParentWnd);
    ~CPreferencesGlobal() override;

    BOOL OnInitDialog() override;

    void OnChangePassword();
    void OnPasswordOnly();
    void OnAnimateIcons();
    void OnStartupState();
    void OnMemoryUse();
    void OnCustomInstall();
    void OnRestoreSetup();

    // The password library's file: VELDUR.DLL in the program's own directory.
    static CString PasswordLibraryPath();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void ReadSettings();

    CButton m_btnCustomInstall;
    CButton m_btnRestore;
    CButton m_btnFastResponse;
    CButton m_btnPasswordOnly;
    CButton m_btnChange;
    CComboBox m_cbStartup;
    int m_bAnimate = FALSE;
    int m_nStartup = 0;
    int m_nMemory = -1;
    int m_bPasswordOnly = FALSE;
    HMODULE m_hPassword = nullptr;
    typedef int(WINAPI* EstablishProc)(HWND);
    typedef BOOL(WINAPI* ExistsProc)();
    EstablishProc m_pfnEstablishPW = nullptr;
    ExistsProc m_pfnDoesXExist = nullptr;

    DECLARE_MESSAGE_MAP()
};

class CVPreferencesGlobal : public CVTabDlgs {
    DECLARE_DYNAMIC(CVPreferencesGlobal)
  public:
    explicit CVPreferencesGlobal(CWnd* pTabStrip);
    BOOL Show() override;
    BOOL Hide() override;
};

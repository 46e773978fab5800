// Registering an agent: the open dialog on the program's template picks the agent's start-up
// script and takes its name, description and results directory; and the directory dialog
// that picks or makes the results directory.
#pragma once
#include "platform/mfc/cfiledialog.h"

class CRegisterAgentDlg : public CFileDialog {
    DECLARE_DYNAMIC(CRegisterAgentDlg)
  public:
    explicit CRegisterAgentDlg(CWnd* pParent);

    // After OK: what the agent is registered with.
    const CString& GetAgentName() const { return m_strName; }
    CString GetAgentKey() const { return GetFileName(); }
    const CString& GetResultsDirectory() const { return m_strResultsDir; }
    const CString& GetDescription() const { return m_strDescription; }

    void OnBrowse();
    void OnKillFocusText();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    // Refuses a script that is registered already or does not exist.
    BOOL OnFileNameOK() override;

    CString m_strDescription;
    CString m_strName;
    CString m_strResultsDir;
    // Set while the controls are read: a failed check moves the focus, which must not start
    // another exchange (and another message) of its own.
    BOOL m_bExchanging = FALSE;
    BOOL TakeValues();
    DECLARE_MESSAGE_MAP()
};

class CBrowseDirDlg : public CFileDialog {
    DECLARE_DYNAMIC(CBrowseDirDlg)
  public:
    explicit CBrowseDirDlg(CWnd* pParent);
    // OK: the folder shown, or the new directory made in it; its path is the dialog's file.
    void OnOK() override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    CString m_strNewDirectory;
};

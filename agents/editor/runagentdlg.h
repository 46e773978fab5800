// The Run Agent dialog: edits the list of agents the view remembers while the program runs.
#pragma once
#include "platform/mfc/cdialog.h"
#include "platform/mfc/clistbox.h"
#include "platform/mfc/cstringlist.h"

class CRunAgentDlg : public CDialog {
  public:
    explicit CRunAgentDlg(CWnd* pParent = nullptr);

    CString m_strSelected;
    CStringList m_history;

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnAdd();
    void OnRemove();

  protected:
    void DoDataExchange(CDataExchange* pDX) override;

    CListBox m_list;

    DECLARE_MESSAGE_MAP()
};

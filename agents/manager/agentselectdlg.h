// The agent chooser: the registered agents in a small grid, one to launch or to edit.
#pragma once
#include "agents/manager/agentgrid.h"
#include "platform/mfc/cdialog.h"

class DAdidoSelectDlg : public CDialog {
    DECLARE_DYNAMIC(DAdidoSelectDlg)
  public:
    // The caption says what the chosen agent is for ("Launch", "Edit").
    DAdidoSelectDlg(LPCSTR lpszCaption, CWnd* pParent);
    const CString& GetChosenAgent() const { return m_strKey; }

    BOOL OnInitDialog() override;
    // Takes the selected agent; without one the dialog stays open.
    void OnOK() override;
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnGridEvent(WPARAM wParam, LPARAM lParam);
    CMiniAgentGrid& GetGrid() { return m_grid; }

  protected:
    CMiniAgentGrid m_grid;
    CString m_strCaption;
    CString m_strKey;
    DECLARE_MESSAGE_MAP()
};

// The Set Tab Stops dialog: the tab width in characters, 1 to 16.
#pragma once
#include "platform/mfc/cdialog.h"

class CSetTabStops : public CDialog {
  public:
    explicit CSetTabStops(CWnd* pParent = nullptr);

    int m_nTabStops = 8;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The splash window shown while the manager starts: its bitmap, centred on the screen.
#pragma once
#include "platform/mfc/cbitmapbutton.h"
#include "platform/mfc/cdialog.h"

class CSplashDlg : public CDialog {
    DECLARE_DYNAMIC(CSplashDlg)
  public:
    CSplashDlg();
    // The window, made without a parent and shown.
    BOOL CreateAndShow();
    // Painted at once (after a registry restore held the program up).
    void Repaint();
    BOOL OnInitDialog() override;

  protected:
    CBitmapButton m_bitmap;
};

// A control bar made from a dialog template: its controls send their commands to the frame,
// and are enabled at idle time by the frame's update handlers (print preview's bar is one).
#pragma once
#include "platform/mfc/ccontrolbar.h"

class CDialogBar : public CControlBar {
    DECLARE_DYNAMIC(CDialogBar)
  public:
    BOOL Create(CWnd* pParentWnd, UINT nIDTemplate, UINT nStyle, UINT nID);
    BOOL CreateIndirect(CWnd* pParentWnd, LPCDLGTEMPLATE lpTemplate, UINT nStyle, UINT nID);

    // Alt and a letter: clicks the enabled button whose caption underlines it; FALSE when none.
    BOOL ClickMnemonic(UINT nChar);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) override;

  protected:
    void DoPaint(CDC*) override {}
    CSize m_sizeDefault;
    DECLARE_MESSAGE_MAP()
};

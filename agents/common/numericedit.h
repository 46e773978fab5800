// An edit that accepts chosen classes of characters, up to a number of them, and steps its
// number with a spin control (WM_VSCROLL SB_LINEUP/SB_LINEDOWN; the range asked with WM_USER+4).
#pragma once
#include "platform/mfc/cedit.h"

class CScrollBar;

class CNumericEdit : public CEdit {
    DECLARE_DYNAMIC(CNumericEdit)
  public:
    enum : WORD { Digits = 1, Letters = 2, OtherPrintable = 4 };
    // Sent to the parent in WM_COMMAND's code on bad input; an answer of -1 silences the beep.
    static constexpr WORD kBadInputNotify = 0x8000;
    static constexpr UINT kSpinGetRange = WM_USER + 4;

    BOOL SubclassDlgItem(UINT nID, CWnd* pParent, WORD wAccepted);
    // A negative maximum means 32767; the character limit follows the maximum's digits.
    void SetRange(short nMin, short nMax);
    virtual void OnBadInput();

    WORD m_wAccepted = Digits;
    short m_nMin = 0;
    short m_nMax = 32767;
    short m_nMaxChars = 5;

  protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    DECLARE_MESSAGE_MAP()
};

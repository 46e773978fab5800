// The numeric edit: the characters it accepts, its length and range, and its spin steps.
#include "agents/common/numericedit.h"

#include <cstdlib>

#include "platform/mfc/cscrollbar.h"

// Filters typed characters by class and length, and steps the number when a spin control scrolls.
// Both paths report trouble through OnBadInput, which asks the parent before beeping. Spin limits
// come from the control itself, whereas SetRange sets the length limit for typing.
IMPLEMENT_DYNAMIC(CNumericEdit, CEdit)

BEGIN_MESSAGE_MAP(CNumericEdit, CEdit)
ON_WM_CHAR()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

BOOL CNumericEdit::SubclassDlgItem(UINT nID, CWnd* pParent, WORD wAccepted) {
    if (!CWnd::SubclassDlgItem(nID, pParent)) return FALSE;
    m_wAccepted = wAccepted;
    return TRUE;
}

void CNumericEdit::SetRange(short nMin, short nMax) {
    if (nMax < 0) nMax = 32767;
    m_nMin = nMin;
    m_nMax = nMax;
    short digits = 1;
    // Counts the digits of the maximum: 250 goes to 25 and then 2, giving 3.
    for (int v = nMax; v >= 10; v /= 10) ++digits;
    m_nMaxChars = digits;
}

void CNumericEdit::OnBadInput() {
    HWND parent = ::GetParent(m_hWnd);
    // Sent rather than posted, because the parent's answer decides about the beep.
    LRESULT answer =
        parent ? ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), kBadInputNotify),
                               (LPARAM)m_hWnd)
               : 0;
    if (answer != -1) ::MessageBeep((UINT)-1);
}

void CNumericEdit::OnChar(UINT nChar, UINT, UINT) {
    WORD cls;
    // Control characters such as Backspace pass whatever the accepted classes and length.
    if (nChar < 32)
        cls = 0;
    else if (nChar >= '0' && nChar <= '9')
        cls = Digits;
    else if ((nChar >= 'A' && nChar <= 'Z') || (nChar >= 'a' && nChar <= 'z'))
        cls = Letters;
    else
        cls = OtherPrintable;
    int start = 0, end = 0;
    GetSel(start, end);
    // A selection will be replaced by the character, so a full edit still has room then.
    bool room = start != end || GetWindowTextLength() < m_nMaxChars;
    if (cls == 0 || ((m_wAccepted & cls) && room))
        Default();
    else
        OnBadInput();
}

void CNumericEdit::OnVScroll(UINT nSBCode, UINT, CScrollBar* pScrollBar) {
    int step;
    if (nSBCode == SB_LINEUP)
        step = 1;
    else if (nSBCode == SB_LINEDOWN)
        step = -1;
    else
        return;
    SetFocus();
    long lo = 0, hi = 32767;
    if (pScrollBar) {
        DWORD range = (DWORD)::SendMessage(pScrollBar->m_hWnd, kSpinGetRange, 0, 0);
        long a = (short)LOWORD(range), b = (short)HIWORD(range);
        // An empty or unusable range leaves the limits at 0 to 32767.
        if (!(a == b || a > 32766 || b < 0)) {
            lo = a;
            hi = b;
        }
    }
    CString text;
    GetWindowText(text);
    const char* s = text;
    char* stop = nullptr;
    unsigned long value = std::strtoul(s, &stop, 10);
    // Text such as "12a" or an empty edit is refused and left unchanged. The minus is tested
    // separately because strtoul accepts it and wraps the value.
    bool bad = stop == s || *stop != 0 || *s == '-';
    if (!bad) {
        long next = (long)value + step;
        if (next < lo) {
            next = lo;
            bad = true;
        }
        // Stepping up from 10 with a limit of 10 writes 10 again and reports bad input.
        if (next > hi) {
            next = hi;
            bad = true;
        }
        CString out;
        out.Format("%ld", next);
        SetWindowText(out);
    }
    if (bad) OnBadInput();
    // All is selected, so the next typed character replaces the number.
    SetSel(0, -1);
}

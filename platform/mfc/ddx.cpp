// Data exchange between controls and members, and the checks of the values taken.
#include "platform/mfc/ddx.h"

#include <cerrno>
#include <cstdlib>
#include <limits>

#include "platform/mfc/msgbox.h"

// Moves dialog values between controls and members: from control to member when m_bSaveAndValidate
// is set, otherwise from member to control. Numbers travel as text, and a parser bounded by the
// member's type decides whether they can be stored. A refused number or failed check goes through
// FailWith, which shows a prompt and calls Fail(), so a numeric member keeps its old value. The
// DDV_ checks test the value passed to them and so must follow the DDX_ call that fills it.
const char kDdxIntegerPrompt[] = "Type a whole number.";
const char kDdxUnsignedPrompt[] = "Type a whole number of 0 or more.";
const char kDdxNumberPrompt[] = "Type a number.";
const char kDdxRangePrompt[] = "Type a number from %1 to %2.";
const char kDdxMaxCharsPrompt[] = "Type at most %1 characters.";

namespace {
CString WindowText(HWND h) {
    CString s;
    // The length leaves out the terminator, hence the n + 1 below: "42" needs a buffer of 3, and
    // ReleaseBuffer cuts the string back to 2.
    int n = ::GetWindowTextLengthA(h);
    ::GetWindowTextA(h, s.GetBufferSetLength(n + 1), n + 1);
    s.ReleaseBuffer();
    return s;
}

// Callers rely on this never returning: the numeric exchanges would otherwise go on to store a
// value that was not parsed.
[[noreturn]] void FailWith(CDataExchange* pDX, const CString& prompt) {
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
}

[[noreturn]] void FailRange(CDataExchange* pDX, const CString& lo, const CString& hi) {
    CString prompt;
    LPCSTR args[] = {lo, hi};
    AfxFormatStrings(prompt, kDdxRangePrompt, args, 2);
    FailWith(pDX, prompt);
}

// Blanks around the number are allowed; anything else makes it no number.
bool OnlyBlanks(const char* p) {
    while (*p == ' ' || *p == '\t') ++p;
    return *p == 0;
}

// Succeeds only if the whole text is one number within lo and hi; out is untouched on failure. "
// 12 " gives 12, while "12a", an empty text, or "40000" for a short (at most 32767) are refused.
// ERANGE catches numbers too large even for long long.
bool ParseSigned(const CString& text, long long lo, long long hi, long long& out) {
    const char* s = text;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (end == s || errno == ERANGE || !OnlyBlanks(end) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ParseUnsigned(const CString& text, unsigned long long hi, unsigned long long& out) {
    const char* s = text;
    while (*s == ' ' || *s == '\t') ++s;
    // strtoull accepts a minus sign and wraps the result, so "-18446744073709551615" would come
    // out as 1 and pass the range check.
    if (*s == '-') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(s, &end, 10);
    if (end == s || errno == ERANGE || !OnlyBlanks(end) || v > hi) return false;
    out = v;
    return true;
}

template <typename T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        long long v;
        if (!ParseSigned(WindowText(h), std::numeric_limits<T>::min(),
                         std::numeric_limits<T>::max(), v))
            FailWith(pDX, kDdxIntegerPrompt);
        // The cast loses nothing, because the parser was given the limits of T.
        value = (T)v;
    } else {
        CString s;
        // Widening to long long lets one format serve int, long and short.
        s.Format("%lld", (long long)value);
        ::SetWindowTextA(h, s);
    }
}

template <typename T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        unsigned long long v;
        if (!ParseUnsigned(WindowText(h), std::numeric_limits<T>::max(), v))
            FailWith(pDX, kDdxUnsignedPrompt);
        value = (T)v;
    } else {
        CString s;
        s.Format("%llu", (unsigned long long)value);
        ::SetWindowTextA(h, s);
    }
}

// Both bounds are allowed values, and nothing is checked while the controls are being filled. The
// numbers go to Format as variable arguments, so fmt must match T exactly.
template <typename T>
void MinMax(CDataExchange* pDX, T value, T minVal, T maxVal, const char* fmt) {
    if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
    CString lo, hi;
    lo.Format(fmt, minVal);
    hi.Format(fmt, maxVal);
    FailRange(pDX, lo, hi);
}
}  // namespace

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = WindowText(h);
    else
        ::SetWindowTextA(h, value);
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) { TextSigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) { TextSigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, short& value) { TextSigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) { TextUnsigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value) { TextUnsigned(pDX, nIDC, value); }
void DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value) { TextUnsigned(pDX, nIDC, value); }

void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
    HWND h = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        CString text = WindowText(h);
        const char* s = text;
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(s, &end);
        // The number must fill the text apart from blanks, as for integers, but only the limits of
        // double itself apply.
        if (end == s || errno == ERANGE || !OnlyBlanks(end)) FailWith(pDX, kDdxNumberPrompt);
        value = v;
    } else {
        CString s;
        // Fifteen significant digits show 0.1 as "0.1"; seventeen would show 0.10000000000000001.
        s.Format("%.15g", value);
        ::SetWindowTextA(h, s);
    }
}

// The member holds the button's BST_ state, so a three-state box can also give 2
// (BST_INDETERMINATE).
void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessage(h, BM_GETCHECK, 0, 0);
    else
        ::SendMessage(h, BM_SETCHECK, (WPARAM)value, 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    // Stays -1 when the loop finds no checked button. In the other direction a value of -1 matches
    // no index, so every radio button in the group is cleared.
    if (pDX->m_bSaveAndValidate) value = -1;
    int index = 0;
    // The group runs from the control up to the next control with WS_GROUP.
    for (HWND b = h; b; b = ::GetWindow(b, GW_HWNDNEXT), ++index) {
        // The first control usually carries WS_GROUP itself, so it must not end its own group.
        if (b != h && (::GetWindowLongPtr(b, GWL_STYLE) & WS_GROUP)) break;
        // Other controls may stand within the group; only those that report themselves as radio
        // buttons are read or set.
        if (!(::SendMessage(b, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
        if (pDX->m_bSaveAndValidate) {
            if (::SendMessage(b, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
        } else {
            ::SendMessage(b, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
        }
    }
}

// No selection is -1 both ways: LB_GETCURSEL returns LB_ERR, and setting -1 clears the selection.
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(h, LB_GETCURSEL, 0, 0);
    else
        ::SendMessage(h, LB_SETCURSEL, (WPARAM)index, 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        int sel = (int)::SendMessage(h, LB_GETCURSEL, 0, 0);
        // Without a selection the member becomes empty rather than keeping its old text.
        value.Empty();
        if (sel != LB_ERR) {
            int n = (int)::SendMessage(h, LB_GETTEXTLEN, sel, 0);
            ::SendMessage(h, LB_GETTEXT, sel, (LPARAM)value.GetBufferSetLength(n + 1));
            value.ReleaseBuffer();
        }
    } else {
        // Starting at -1 searches the whole list from its first item. The match covers the full
        // string but ignores case; without one the selection is cleared.
        int found = (int)::SendMessage(h, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCSTR)value);
        ::SendMessage(h, LB_SETCURSEL, found == LB_ERR ? (WPARAM)-1 : (WPARAM)found, 0);
    }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessage(h, CB_GETCURSEL, 0, 0);
    else
        ::SendMessage(h, CB_SETCURSEL, (WPARAM)index, 0);
}

// Saving takes the window text, so an entry typed by the user counts even if it is not in the
// list. Loading selects a matching item, or else sets the text itself.
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND h = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate) {
        value = WindowText(h);
    } else {
        int found = (int)::SendMessage(h, CB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)(LPCSTR)value);
        if (found != CB_ERR)
            ::SendMessage(h, CB_SETCURSEL, found, 0);
        else
            ::SetWindowTextA(h, value);
    }
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // Once attached, the object is left alone, so repeated exchanges in either direction do
    // nothing here.
    if (rControl.m_hWnd) return;
    HWND h = pDX->PrepareCtrl(nIDC);
    // No prompt is shown, since the user could not correct this.
    if (!h || !rControl.SubclassWindow(h)) pDX->Fail();
}

// With nChars of 8, eight characters pass and nine bring the prompt. While loading, the limit is
// instead set on the last prepared edit control, so this call must directly follow the DDX_ call
// for the same control.
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > nChars) {
        CString count, prompt;
        count.Format("%d", nChars);
        LPCSTR args[] = {count};
        AfxFormatStrings(prompt, kDdxMaxCharsPrompt, args, 1);
        FailWith(pDX, prompt);
    }
    if (!pDX->m_bSaveAndValidate && pDX->m_hWndLastControl && pDX->m_bEditLastControl)
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, nChars, 0);
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
    MinMax(pDX, value, minVal, maxVal, "%d");
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal) {
    MinMax(pDX, value, minVal, maxVal, "%u");
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal) {
    MinMax(pDX, value, minVal, maxVal, "%ld");
}
void DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal) {
    MinMax(pDX, (unsigned long)value, (unsigned long)minVal, (unsigned long)maxVal, "%lu");
}
// The short is widened to int to fit "%d"; the byte check below does the same with unsigned.
void DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal) {
    MinMax(pDX, (int)value, (int)minVal, (int)maxVal, "%d");
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal) {
    MinMax(pDX, (unsigned)value, (unsigned)minVal, (unsigned)maxVal, "%u");
}
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minVal, double maxVal) {
    // "%g" shortens only the bounds in the prompt to six significant digits, so 1234567 reads
    // 1.23457e+06; the comparison uses the full values.
    MinMax(pDX, value, minVal, maxVal, "%g");
}

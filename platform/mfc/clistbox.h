// A list box. Owner-drawn ones get their parent's drawing, measuring, comparing and deleting
// messages as the virtual functions below.
#pragma once
#include "platform/mfc/cwnd.h"

// Turns list box calls into LB_ messages sent to the window, so items and selection live in the
// control and nothing is cached here. Calls therefore need a created window in m_hWnd. Results
// come back as the control gives them: indexes count from zero, and LB_ERR (-1) reports failure or
// no selection. Owner-draw traffic runs the other way, from OnChildNotify to the virtual
// functions.
class CListBox : public CWnd {
    DECLARE_DYNAMIC(CListBox)
  public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
        return CWnd::Create("LISTBOX", nullptr, dwStyle, rect, pParentWnd, nID);
    }
    int GetCount() const { return (int)::SendMessage(m_hWnd, LB_GETCOUNT, 0, 0); }
    int GetCurSel() const { return (int)::SendMessage(m_hWnd, LB_GETCURSEL, 0, 0); }
    // Passing -1 clears the selection and also returns LB_ERR, so that result is not always a
    // failure.
    int SetCurSel(int nSelect) { return (int)::SendMessage(m_hWnd, LB_SETCURSEL, nSelect, 0); }
    // Stored data equal to -1 cannot be told apart from LB_ERR.
    DWORD_PTR GetItemData(int nIndex) const {
        return (DWORD_PTR)::SendMessage(m_hWnd, LB_GETITEMDATA, nIndex, 0);
    }
    int SetItemData(int nIndex, DWORD_PTR dwItemData) {
        return (int)::SendMessage(m_hWnd, LB_SETITEMDATA, nIndex, (LPARAM)dwItemData);
    }
    int GetItemHeight(int nIndex) const {
        return (int)::SendMessage(m_hWnd, LB_GETITEMHEIGHT, nIndex, 0);
    }
    int SetItemHeight(int nIndex, UINT cyItemHeight) {
        return (int)::SendMessage(m_hWnd, LB_SETITEMHEIGHT, nIndex, cyItemHeight);
    }
    // Without LBS/CBS_HASSTRINGS the "string" is the item's data.
    int AddString(LPCSTR lpszString) {
        return (int)::SendMessage(m_hWnd, LB_ADDSTRING, 0, (LPARAM)lpszString);
    }
    int InsertString(int nIndex, LPCSTR lpszString) {
        return (int)::SendMessage(m_hWnd, LB_INSERTSTRING, nIndex, (LPARAM)lpszString);
    }
    // Returns the number of items left; later items move down one index, so delete several from
    // the highest index down.
    int DeleteString(UINT nIndex) { return (int)::SendMessage(m_hWnd, LB_DELETESTRING, nIndex, 0); }
    void ResetContent() { ::SendMessage(m_hWnd, LB_RESETCONTENT, 0, 0); }
    // The search starts at the item after nStartAfter and wraps round; -1 searches from the top.
    // It matches prefixes, ignoring case.
    int FindString(int nStartAfter, LPCSTR lpszString) const {
        return (int)::SendMessage(m_hWnd, LB_FINDSTRING, nStartAfter, (LPARAM)lpszString);
    }
    int FindStringExact(int nIndexStart, LPCSTR lpszFind) const {
        return (int)::SendMessage(m_hWnd, LB_FINDSTRINGEXACT, nIndexStart, (LPARAM)lpszFind);
    }
    int SelectString(int nStartAfter, LPCSTR lpszString) {
        return (int)::SendMessage(m_hWnd, LB_SELECTSTRING, nStartAfter, (LPARAM)lpszString);
    }
    void GetText(int nIndex, CString& rString) const;

    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
    virtual int CompareItem(LPCOMPAREITEMSTRUCT lpCompareItemStruct);
    virtual void DeleteItem(LPDELETEITEMSTRUCT lpDeleteItemStruct);

    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
};

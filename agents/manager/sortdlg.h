// The Sort dialog: up to three keys among a grid's column headers, each ascending or
// descending; and the toggle buttons that show a key's order.
#pragma once
#include "platform/mfc/cbitmapbutton.h"
#include "platform/mfc/cbutton.h"
#include "platform/mfc/cdialog.h"
#include "platform/mfc/clistbox.h"
#include "platform/mfc/cstringlist.h"

class CSpreadCtrl;

// A bitmap button that stays down while pressed: a pressed button takes no clicks and passes
// the focus on.
class CToggleButton : public CBitmapButton {
    DECLARE_DYNAMIC(CToggleButton)
  public:
    void SetPressed(BOOL bPressed);
    BOOL IsPressed() const { return m_bPressed; }
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override;

    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKillFocus(CWnd* pNewWnd);
    void OnSetFocus(CWnd* pOldWnd);

  protected:
    short m_bPressed = FALSE;
    DECLARE_MESSAGE_MAP()
};

class CSortDlg : public CDialog {
    DECLARE_DYNAMIC(CSortDlg)
  public:
    // bAscending presets the order of all three keys.
    CSortDlg(CSpreadCtrl* pGrid, BOOL bAscending);

    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSelectKey1();
    void OnSelectKey2();
    void OnSelectKey3();
    void OnHaveKey2();
    void OnHaveKey3();
    void OnKey1Ascending() { SetOrder(0, TRUE); }
    void OnKey1Descending() { SetOrder(0, FALSE); }
    void OnKey2Ascending() { SetOrder(1, TRUE); }
    void OnKey2Descending() { SetOrder(1, FALSE); }
    void OnKey3Ascending() { SetOrder(2, TRUE); }
    void OnKey3Descending() { SetOrder(2, FALSE); }

    const CString& GetKeyName(int nKey) const { return m_strKey[nKey]; }
    BOOL IsAscending(int nKey) const { return m_bAscending[nKey]; }

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void SetOrder(int nKey, BOOL bAscending);
    // Disables the key's check box (unchecked) and order buttons; the list with them when given.
    void DropKey(int nKey, BOOL bEmptyList);
    // Fills the list with every header that is none of the names, with its column number.
    void FillList(CListBox& list, int nNames);

    CButton m_btnSort;
    CButton m_chkKey2;
    CButton m_chkKey3;
    CListBox m_lstKey[3];
    CString m_strKey[3];
    CToggleButton m_btnAscending[3];
    CToggleButton m_btnDescending[3];
    short m_bAscending[3];
    CSpreadCtrl* m_pGrid;
    CStringList m_headers;

    DECLARE_MESSAGE_MAP()
};

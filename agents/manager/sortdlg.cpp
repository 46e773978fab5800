// The Sort dialog's cascading key lists and the order toggle buttons.
#include "agents/manager/sortdlg.h"

#include "agents/manager/gridres.h"
#include "agents/manager/spreadctrl.h"
#include "platform/mfc/ddx.h"
#include "platform/spread/spreadprops.h"

// Lets the user pick up to three sort keys from a grid's column headers and runs the sort.
// Choosing a key enables and refills the next list and clears the keys after it, so the keys are
// filled in turn without gaps. m_strKey holds the names that FillList leaves out of the later
// lists; m_bAscending holds the orders, each shown by a pair of CToggleButton with one of them
// down. OnOK turns the selections and orders into sort properties of the grid and starts the sort.
IMPLEMENT_DYNAMIC(CToggleButton, CBitmapButton)

BEGIN_MESSAGE_MAP(CToggleButton, CBitmapButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KILLFOCUS()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CToggleButton::SetPressed(BOOL bPressed) {
    // This flag, not the state of the Windows button, decides which mouse and focus messages are
    // let through later.
    m_bPressed = bPressed ? TRUE : FALSE;
    SendMessage(BM_SETSTATE, m_bPressed);
}

void CToggleButton::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    // A key that is not chosen shows its buttons grey, whichever of them is down.
    DRAWITEMSTRUCT dis = *lpDIS;
    // The flags are cleared in a copy, so the caller's structure stays as it was.
    if (dis.itemState & ODS_DISABLED) dis.itemState &= ~(ODS_SELECTED | ODS_FOCUS);
    CBitmapButton::DrawItem(&dis);
}

// Without Default the button never sees the message, so a click on the button that is already down
// has no effect.
void CToggleButton::OnLButtonDown(UINT, CPoint) {
    if (!m_bPressed) Default();
}

void CToggleButton::OnLButtonDblClk(UINT, CPoint) {
    if (!m_bPressed) Default();
}

void CToggleButton::OnKillFocus(CWnd*) {
    // Losing the focus would also let go of the pressed look.
    if (!m_bPressed) Default();
}

void CToggleButton::OnSetFocus(CWnd*) {
    if (!m_bPressed) {
        Default();
        return;
    }
    // A pressed button takes no input: the focus goes on in the direction it came.
    CWnd* parent = GetParent();
    // With lParam 0, a wParam of 0 moves to the next control and 1 to the previous one, hence the
    // test of Shift. The message is posted so that the focus change under way can finish first.
    if (parent) parent->PostMessage(WM_NEXTDLGCTL, (::GetKeyState(VK_SHIFT) < 0) ? 1 : 0, 0);
}

IMPLEMENT_DYNAMIC(CSortDlg, CDialog)

BEGIN_MESSAGE_MAP(CSortDlg, CDialog)
ON_LBN_SELCHANGE(IDC_SORT_KEY1, OnSelectKey1)
ON_LBN_SELCHANGE(IDC_SORT_KEY2, OnSelectKey2)
ON_LBN_SELCHANGE(IDC_SORT_KEY3, OnSelectKey3)
ON_BN_CLICKED(IDC_SORT_HAVE_KEY2, OnHaveKey2)
ON_BN_CLICKED(IDC_SORT_HAVE_KEY3, OnHaveKey3)
ON_BN_CLICKED(IDC_SORT_KEY1_ASC, OnKey1Ascending)
ON_BN_CLICKED(IDC_SORT_KEY1_DESC, OnKey1Descending)
ON_BN_CLICKED(IDC_SORT_KEY2_ASC, OnKey2Ascending)
ON_BN_CLICKED(IDC_SORT_KEY2_DESC, OnKey2Descending)
ON_BN_CLICKED(IDC_SORT_KEY3_ASC, OnKey3Ascending)
ON_BN_CLICKED(IDC_SORT_KEY3_DESC, OnKey3Descending)
END_MESSAGE_MAP()

namespace {
// Index 0 to 2 stands for key 1 to 3, here and in the member arrays.
const UINT kListIds[3] = {IDC_SORT_KEY1, IDC_SORT_KEY2, IDC_SORT_KEY3};
const UINT kAscendingIds[3] = {IDC_SORT_KEY1_ASC, IDC_SORT_KEY2_ASC, IDC_SORT_KEY3_ASC};
const UINT kDescendingIds[3] = {IDC_SORT_KEY1_DESC, IDC_SORT_KEY2_DESC, IDC_SORT_KEY3_DESC};
}  // namespace

CSortDlg::CSortDlg(CSpreadCtrl* pGrid, BOOL bAscending) : CDialog(IDD_SORT, pGrid), m_pGrid(pGrid) {
    for (short& flag : m_bAscending) flag = bAscending ? TRUE : FALSE;
}

void CSortDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 3; ++i) DDX_LBString(pDX, kListIds[i], m_strKey[i]);
}

BOOL CSortDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_btnSort.SubclassDlgItem(IDOK, this);
    m_chkKey2.SubclassDlgItem(IDC_SORT_HAVE_KEY2, this);
    m_chkKey3.SubclassDlgItem(IDC_SORT_HAVE_KEY3, this);
    for (int i = 0; i < 3; ++i) {
        m_lstKey[i].SubclassDlgItem(kListIds[i], this);
        m_btnAscending[i].AutoLoad(kAscendingIds[i], this);
        m_btnDescending[i].AutoLoad(kDescendingIds[i], this);
        // DESCENDING sits right against its ASCENDING button.
        CRect up;
        // Measured after AutoLoad, which fits the button to its bitmap, and turned into client
        // coordinates because SetWindowPos places a child within its parent.
        m_btnAscending[i].GetWindowRect(&up);
        ScreenToClient(&up);
        m_btnDescending[i].SetWindowPos(nullptr, up.right, up.top, 0, 0,
                                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_btnAscending[i].SetPressed(m_bAscending[i]);
        m_btnDescending[i].SetPressed(!m_bAscending[i]);
    }
    DropKey(1, TRUE);
    m_btnSort.EnableWindow(FALSE);

    m_headers.RemoveAll();
    long cols = m_pGrid ? m_pGrid->GetColCount() : 0;
    // Columns count from 1, and row 0 holds the headers. They must stay in column order in the
    // first list, because OnOK works out the column from the index.
    for (long c = 1; c <= cols; ++c) {
        CString header = m_pGrid->GetCellText(c, 0);
        m_headers.AddTail(header);
        m_lstKey[0].AddString(header);
    }
    return TRUE;
}

// Resets key nKey, which is 1 or 2, and those after it. bEmptyList concerns the list of nKey
// alone: DropKey(1, FALSE) leaves the second list filled and usable but empties and disables the
// third.
void CSortDlg::DropKey(int nKey, BOOL bEmptyList) {
    for (int k = nKey; k < 3; ++k) {
        CButton& check = k == 1 ? m_chkKey2 : m_chkKey3;
        check.SetCheck(0);
        check.EnableWindow(FALSE);
        m_btnAscending[k].EnableWindow(FALSE);
        m_btnDescending[k].EnableWindow(FALSE);
        if (bEmptyList || k > nKey) {
            m_lstKey[k].ResetContent();
            m_lstKey[k].EnableWindow(FALSE);
        }
        m_strKey[k].Empty();
    }
}

void CSortDlg::FillList(CListBox& list, int nNames) {
    list.ResetContent();
    int column = 0;
    for (POSITION pos = m_headers.GetHeadPosition(); pos;) {
        const CString& header = m_headers.GetNext(pos);
        // Skipped headers are counted too, so the item data is the real column: with A, B, C and A
        // taken, B is item 0 but carries 2. A column whose header equals a taken name is left out
        // as well.
        ++column;
        bool taken = false;
        for (int k = 0; k < nNames; ++k) taken = taken || header == m_strKey[k];
        if (taken) continue;
        int item = list.AddString(header);
        if (item >= 0) list.SetItemData(item, (DWORD_PTR)column);
    }
}

void CSortDlg::OnSelectKey1() {
    m_btnSort.EnableWindow(TRUE);
    // DropKey disables the second list, so the list can be enabled only after this call.
    DropKey(1, TRUE);
    m_lstKey[1].EnableWindow(TRUE);
    int sel = m_lstKey[0].GetCurSel();
    // The name must be stored before FillList runs, since FillList compares the headers with
    // m_strKey.
    m_strKey[0].Empty();
    if (sel >= 0) m_lstKey[0].GetText(sel, m_strKey[0]);
    FillList(m_lstKey[1], 1);
}

void CSortDlg::OnSelectKey2() {
    m_chkKey2.EnableWindow(TRUE);
    m_chkKey2.SetCheck(1);
    m_btnAscending[1].EnableWindow(TRUE);
    m_btnDescending[1].EnableWindow(TRUE);
    // Key 3 was chosen from what the old second key left over, so it is reset before its list is
    // filled without the first two names.
    DropKey(2, TRUE);
    m_lstKey[2].EnableWindow(TRUE);
    int sel = m_lstKey[1].GetCurSel();
    m_strKey[1].Empty();
    if (sel >= 0) m_lstKey[1].GetText(sel, m_strKey[1]);
    FillList(m_lstKey[2], 2);
}

void CSortDlg::OnSelectKey3() {
    m_chkKey3.EnableWindow(TRUE);
    m_chkKey3.SetCheck(1);
    m_btnAscending[2].EnableWindow(TRUE);
    m_btnDescending[2].EnableWindow(TRUE);
    int sel = m_lstKey[2].GetCurSel();
    m_strKey[2].Empty();
    if (sel >= 0) m_lstKey[2].GetText(sel, m_strKey[2]);
}

// The box is enabled once a second key is chosen, so a click on it gives that key up. The list
// stays filled for another choice.
void CSortDlg::OnHaveKey2() {
    m_lstKey[1].SetCurSel(-1);
    DropKey(1, FALSE);
}

void CSortDlg::OnHaveKey3() {
    m_lstKey[2].SetCurSel(-1);
    m_chkKey3.SetCheck(0);
    m_chkKey3.EnableWindow(FALSE);
    m_btnAscending[2].EnableWindow(FALSE);
    m_btnDescending[2].EnableWindow(FALSE);
    m_strKey[2].Empty();
}

// Both buttons are set together, so one of the pair is down and the other up.
void CSortDlg::SetOrder(int nKey, BOOL bAscending) {
    m_btnAscending[nKey].SetPressed(bAscending);
    m_btnDescending[nKey].SetPressed(!bAscending);
    m_bAscending[nKey] = bAscending ? TRUE : FALSE;
}

void CSortDlg::OnOK() {
    if (!UpdateData(TRUE) || !m_pGrid) return;
    int first = m_lstKey[0].GetCurSel();
    if (first < 0) return;  // Sort stays disabled until a first key is chosen
    CSpreadCtrl& grid = *m_pGrid;
    grid.SetCell(-1, -1);
    CVBXProperty<short>(&grid, SPP_SORTWHAT) = 0;
    // The grid takes 1 for ascending, 2 for descending and 0 for a key that is not used.
    auto order = [&](int k) { return (short)(m_bAscending[k] ? 1 : 2); };
    // The first list holds each column, so index 0 is column 1. The other lists skip names and
    // need the item data instead.
    CVBXProperty<long>(&grid, SPP_SORTCOL, 1) = first + 1;
    CVBXProperty<short>(&grid, SPP_SORTORDER, 1) = order(0);
    int second = m_lstKey[1].GetCurSel();
    if (second < 0) {
        // Unused keys are set to 0 because the grid may still hold them from an earlier sort.
        CVBXProperty<short>(&grid, SPP_SORTORDER, 2) = 0;
        CVBXProperty<short>(&grid, SPP_SORTORDER, 3) = 0;
    } else {
        CVBXProperty<long>(&grid, SPP_SORTCOL, 2) = (long)m_lstKey[1].GetItemData(second);
        CVBXProperty<short>(&grid, SPP_SORTORDER, 2) = order(1);
        int third = m_lstKey[2].GetCurSel();
        if (third < 0) {
            CVBXProperty<short>(&grid, SPP_SORTORDER, 3) = 0;
        } else {
            CVBXProperty<long>(&grid, SPP_SORTCOL, 3) = (long)m_lstKey[2].GetItemData(third);
            CVBXProperty<short>(&grid, SPP_SORTORDER, 3) = order(2);
        }
    }
    grid.DoAction(SPA_SORT);
    EndDialog(IDOK);
}

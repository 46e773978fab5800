// The agent chooser's layout, its double-click and its OK.
#include "agents/manager/agentselectdlg.h"

#include "agents/manager/gridres.h"
#include "platform/spread/spreadgrid.h"

// Lets the user pick one registered agent from a grid. The grid is attached once and laid out
// again by OnSize at each resize. A double-click on a row ends in the same OnOK as the button,
// which stores the key in m_strKey before the dialog closes.
IMPLEMENT_DYNAMIC(DAdidoSelectDlg, CDialog)

namespace {
const UINT g_nGridEvent = Spread_EventMessage();
}

BEGIN_MESSAGE_MAP(DAdidoSelectDlg, CDialog)
ON_WM_SIZE()
ON_REGISTERED_MESSAGE(g_nGridEvent, OnGridEvent)
END_MESSAGE_MAP()

DAdidoSelectDlg::DAdidoSelectDlg(LPCSTR lpszCaption, CWnd* pParent)
    : CDialog(IDD_AGENT_SELECT, pParent), m_strCaption(lpszCaption) {}

BOOL DAdidoSelectDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(m_strCaption);
    m_grid.Attach(this, IDC_MINI_GRID, TRUE);
    CRect client;
    GetClientRect(&client);
    // Called by hand because OnSize ignores sizes that arrive before the grid is attached.
    OnSize(SIZE_RESTORED, client.Width(), client.Height());
    return TRUE;
}

void DAdidoSelectDlg::OnSize(UINT, int cx, int cy) {
    HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL), ok = ::GetDlgItem(m_hWnd, IDOK);
    if (!cancel || !ok || !m_grid.m_hWnd) return;  // not made yet
    CRect button;
    ::GetWindowRect(cancel, &button);
    int w = button.Width(), h = button.Height();
    ::SetWindowPos(cancel, nullptr, cx - w - 10, cy - h - 5, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::SetWindowPos(ok, nullptr, 5, cy - h - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The grid stops 5 pixels above the buttons: with cy 200 and h 23 it runs from 5 to 167, and
    // the buttons start at 172.
    m_grid.MoveWindow(5, 5, cx - 10, cy - h - 15);
    Invalidate();
}

LRESULT DAdidoSelectDlg::OnGridEvent(WPARAM, LPARAM lParam) {
    auto* event = reinterpret_cast<SpreadEvent*>(lParam);
    if (!event || event->grid != m_grid.m_hWnd) return 0;
    m_grid.DispatchEvent(event->number, event);
    // OnOK still checks the selection, so a double-click cannot close the dialog without a key.
    if (event->number == CSpreadCtrl::EventDblClick && event->params[1] > 0) OnOK();
    return 0;
}

void DAdidoSelectDlg::OnOK() {
    if (!m_grid.GetSelectedKey(m_strKey)) {
        ::MessageBeep(MB_OK);
        return;
    }
    EndDialog(IDOK);
}

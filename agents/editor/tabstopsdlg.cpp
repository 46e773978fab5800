// The Set Tab Stops dialog and its range check.
#include "agents/editor/tabstopsdlg.h"

#include "agents/editor/dialogres.h"
#include "agents/editor/tabstops.h"
#include "platform/mfc/ddx.h"

CSetTabStops::CSetTabStops(CWnd* pParent) : CDialog(IDD_TAB_STOPS, pParent) {}

void CSetTabStops::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_TAB_STOPS, m_nTabStops);
    DDV_MinMaxInt(pDX, m_nTabStops, kQuillTabCharsMin, kQuillTabCharsMax);
}

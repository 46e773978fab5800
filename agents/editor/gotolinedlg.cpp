// The Go to Line dialog and the number its text stands for.
#include "agents/editor/gotolinedlg.h"

#include <cstdlib>

#include "agents/editor/dialogres.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/mfc/ddx.h"

CGotoLineDlg::CGotoLineDlg(CWnd* pParent) : CDialog(IDD_GOTO_LINE, pParent) {}

void CGotoLineDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_GOTO_NUMBER, m_strLine); }

BOOL CGotoLineDlg::OnInitDialog() {
    Ctl3dSubclassDlg(m_hWnd, CTL3D_ALL);
    CenterWindow();
    GotoDlgCtrl(GetDlgItem(IDC_GOTO_NUMBER));
    UpdateData(FALSE);
    return FALSE;
}

int QuillGotoLineNumber(LPCSTR lpszText, int nLineCount) {
    // strtol rather than atoi: a number too large for an int still means "past the end".
    long n = lpszText ? std::strtol(lpszText, nullptr, 10) : 0;
    if (n > nLineCount) n = nLineCount;
    if (n < 1) n = 1;
    return (int)n;
}

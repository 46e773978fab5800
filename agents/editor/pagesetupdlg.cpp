// The Page Setup dialog and the header and footer lines it makes.
#include "agents/editor/pagesetupdlg.h"

#include "agents/editor/dialogres.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/mfc/ddx.h"

namespace {

// Holds the user's choices in one long-lived dialog object and turns them into finished lines on
// request. DoDataExchange moves the choices between members and controls, and Setup copies them
// with the part strings into a plain QuillPageSetup, which does the composing. The stamp is
// converted to local time on the way; one that cannot be converted gives an all-zero tm.
std::tm LocalTime(time_t t) {
    std::tm local = {};
    if (localtime_s(&local, &t) != 0) local = std::tm{};
    return local;
}

CPageSetupDlg g_pageSetup;

}  // namespace

CPageSetupDlg& QuillPageSetupDlg() { return g_pageSetup; }

CPageSetupDlg::CPageSetupDlg(CWnd* pParent) : CDialog(IDD_PAGE_SETUP, pParent) {}

void CPageSetupDlg::DoDataExchange(CDataExchange* pDX) {
    // The same calls serve both directions: members to controls when the dialog opens, and back on
    // OK. Cancel skips the second, so the earlier setup stays.
    DDX_Text(pDX, IDC_FOOTER_TEXT, m_strFooterText);
    DDX_Text(pDX, IDC_HEADER_TEXT, m_strHeaderText);
    DDX_Check(pDX, IDC_FOOTER_PAGE_NUMBER, m_bFooterPageNumber);
    DDX_Check(pDX, IDC_FOOTER_TIME, m_bFooterTime);
    DDX_Check(pDX, IDC_HEADER_PAGE_NUMBER, m_bHeaderPageNumber);
    DDX_Check(pDX, IDC_HEADER_TIME, m_bHeaderTime);
    DDX_Check(pDX, IDC_HEADER_FILE_NAME, m_bHeaderFileName);
    DDX_Check(pDX, IDC_FOOTER_FILE_NAME, m_bFooterFileName);
}

BOOL CPageSetupDlg::OnInitDialog() {
    Ctl3dSubclassDlg(m_hWnd, CTL3D_ALL);
    CenterWindow();
    m_strTimePart.LoadString(IDS_TIME_PART);
    m_strPagePart.LoadString(IDS_PAGE_PART);
    m_strFilePart.LoadString(IDS_FILE_PART);
    // The base call runs DoDataExchange to fill the controls.
    return CDialog::OnInitDialog();
}

QuillPageSetup CPageSetupDlg::Setup() const {
    // A fresh copy for each line, so a changed member takes effect with the next line made.
    QuillPageSetup s;
    s.footerText = m_strFooterText.str();
    s.headerText = m_strHeaderText.str();
    s.footerPageNumber = m_bFooterPageNumber != FALSE;
    s.footerTime = m_bFooterTime != FALSE;
    s.headerPageNumber = m_bHeaderPageNumber != FALSE;
    s.headerTime = m_bHeaderTime != FALSE;
    s.headerFileName = m_bHeaderFileName != FALSE;
    s.footerFileName = m_bFooterFileName != FALSE;
    s.timePart = m_strTimePart.str();
    s.pagePart = m_strPagePart.str();
    s.filePart = m_strFilePart.str();
    return s;
}

void CPageSetupDlg::MakeHeader(CString& rLine, time_t tStamp, LPCSTR lpszPath, int nPage,
                               int nLineWidth) const {
    // Only a negative width asks the default printer; 0 passes through and means no padding, as it
    // also does when GetLineWidth finds no printer.
    if (nLineWidth < 0) nLineWidth = GetLineWidth();
    rLine = Setup().MakeHeader(nLineWidth, LocalTime(tStamp), lpszPath, nPage);
}

void CPageSetupDlg::MakeFooter(CString& rLine, time_t tStamp, LPCSTR lpszPath, int nPage,
                               int nLineWidth) const {
    if (nLineWidth < 0) nLineWidth = GetLineWidth();
    rLine = Setup().MakeFooter(nLineWidth, LocalTime(tStamp), lpszPath, nPage);
}

int CPageSetupDlg::GetLineWidth() { return QuillDefaultPrinterLineWidth(); }

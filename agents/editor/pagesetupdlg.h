// The Page Setup dialog, whose members are the program's page setup: the header and footer
// texts and whether the file name, the time and the page number are added to each. The
// printed pages ask it for their header and footer lines.
#pragma once
#include <ctime>

#include "agents/editor/headerfooter.h"
#include "platform/mfc/cdialog.h"

class CPageSetupDlg : public CDialog {
  public:
    explicit CPageSetupDlg(CWnd* pParent = nullptr);

    CString m_strFooterText;
    CString m_strHeaderText;
    BOOL m_bFooterPageNumber = FALSE;
    BOOL m_bFooterTime = FALSE;
    BOOL m_bHeaderPageNumber = FALSE;
    BOOL m_bHeaderTime = FALSE;
    BOOL m_bHeaderFileName = FALSE;
    BOOL m_bFooterFileName = FALSE;
    // Loaded from the string table each time the dialog opens; empty before.
    CString m_strTimePart;
    CString m_strPagePart;
    CString m_strFilePart;

    // The header and footer of a page: the text and its parts, padded to nLineWidth
    // characters (GetLineWidth() when -1), "&p" the page number, "&f" the path (none: NULL),
    // the time codes filled in from the stamp.
    void MakeHeader(CString& rLine, time_t tStamp, LPCSTR lpszPath, int nPage,
                    int nLineWidth = -1) const;
    void MakeFooter(CString& rLine, time_t tStamp, LPCSTR lpszPath, int nPage,
                    int nLineWidth = -1) const;
    // The characters that fit across the default printer's page in its own font; 0 when there
    // is no default printer or no device context for it.
    static int GetLineWidth();

    BOOL OnInitDialog() override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
    QuillPageSetup Setup() const;
};

// The program's one page setup, made when the program starts and kept until it ends.
CPageSetupDlg& QuillPageSetupDlg();

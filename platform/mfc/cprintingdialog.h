// The dialog shown while a document prints: what prints where, the page, and Cancel. Its
// owner is disabled meanwhile; the printer DC's abort procedure keeps messages flowing.
#pragma once
#include "platform/mfc/cdialog.h"

class CPrintingDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintingDialog)
  public:
    explicit CPrintingDialog(CWnd* pOwner);
    ~CPrintingDialog() override;

    // Shows the dialog for the document on the printer and port; clears an earlier Cancel.
    BOOL Start(LPCSTR lpszDocName, LPCSTR lpszPrinter, LPCSTR lpszPort);
    void SetPage(UINT nPage);
    void Finish();

    // The printer DC's abort procedure: dispatches waiting messages; FALSE once Cancel was
    // pressed.
    static BOOL CALLBACK AbortProc(HDC hDC, int nCode);
    static BOOL UserAborted();

    enum { IDC_PRINT_DOCNAME = 100, IDC_PRINT_PRINTERNAME = 101, IDC_PRINT_PAGENUM = 102 };

  protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

  private:
    CWnd* m_pOwner;
    BOOL m_bOwnerDisabled = FALSE;
};

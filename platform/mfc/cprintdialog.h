// The common Print and Print Setup dialogs, and the printer they choose (DEVNAMES, DEVMODE and
// a printer DC).
#pragma once
#include <windows.h>
#include <commdlg.h>

#include "platform/mfc/cdialog.h"

class CDC;

class CPrintDialog : public CDialog {
    DECLARE_DYNAMIC(CPrintDialog)
  public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS |
                                          PD_HIDEPRINTTOFILE | PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);
    ~CPrintDialog() override;

    INT_PTR DoModal() override;
    // The default printer without a dialog; FALSE when there is none.
    BOOL GetDefaults();

    CString GetDeviceName() const;
    CString GetDriverName() const;
    CString GetPortName() const;
    LPDEVMODE GetDevMode() const;  // locked; the caller unlocks m_pd.hDevMode
    // A DC of the chosen printer (made when the dialog did not return one); NULL on failure.
    HDC CreatePrinterDC();
    HDC GetPrinterDC() const { return m_pd.hDC; }
    int GetCopies() const;
    BOOL PrintAll() const { return (m_pd.Flags & (PD_PAGENUMS | PD_SELECTION)) == 0; }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) != 0; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) != 0; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }

    PRINTDLGA m_pd;
    // The dialog frees the device handles it holds unless someone took them over.
    BOOL m_bOwnsDevices = TRUE;
};

// A printer DC from DEVNAMES (and DEVMODE); NULL on failure.
HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode);

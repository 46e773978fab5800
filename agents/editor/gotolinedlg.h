// The Go to Line dialog: the line number as the user typed it; the command converts it.
#pragma once
#include "platform/mfc/cdialog.h"

class CGotoLineDlg : public CDialog {
  public:
    explicit CGotoLineDlg(CWnd* pParent = nullptr);

    CString m_strLine;

    BOOL OnInitDialog() override;

  protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// The line that the Go to line command goes to for the typed text: its decimal value (0 for no
// number) held to 1 .. nLineCount.
int QuillGotoLineNumber(LPCSTR lpszText, int nLineCount);

// The Open and Save As dialogs in their Windows 3.1 form: with a hook, so a program's template
// may add controls (handled in the derived class's map and data exchange) and check the chosen
// name (OnFileNameOK). The process's current directory is the same after the dialog as before.
#pragma once
#include <windows.h>
#include <commdlg.h>

#include "platform/mfc/ccommondialog.h"

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
  public:
    // The filter's pairs are separated by "|" ("Text (*.txt)|*.txt|All Files (*.*)|*.*||").
    explicit CFileDialog(BOOL bOpenFileDialog, LPCSTR lpszDefExt = nullptr,
                         LPCSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                         LPCSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;

    CString GetPathName() const;   // the chosen file's full path
    CString GetFileName() const;   // its name with the extension
    CString GetFileExt() const;    // the extension without its dot
    CString GetFileTitle() const;  // the name without the extension
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

    OPENFILENAMEA m_ofn;

  protected:
    // The user confirmed a name (in m_ofn): TRUE refuses it and keeps the dialog open.
    virtual BOOL OnFileNameOK();
    virtual void OnLBSelChangedNotify(UINT nIDBox, UINT iCurSel, UINT nCode);
    // OFN_SHAREWARN and friends: the hook's answer to a sharing violation.
    virtual UINT OnShareViolation(LPCSTR lpszPathName);

    static UINT_PTR CALLBACK HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    BOOL m_bOpenFileDialog;
    CString m_strFilter;
    CString m_strDefExt;
    char m_szFileName[MAX_PATH];
    char m_szFileTitle[MAX_PATH];
};

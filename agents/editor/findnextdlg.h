// The small modeless Find Next and Replace windows that stay open for repeated searching. Each
// searches the view it was made for; the view keeps at most one of each (QuillSearchWindows),
// and they close with it.
#pragma once
#include "platform/mfc/cdialog.h"

class CEditView;

class CFindNextDlg : public CDialog {
  public:
    CFindNextDlg(CEditView* pView, LPCSTR lpszFind, BOOL bDirectionDown, BOOL bMatchCase);

    CString m_strFind;
    BOOL m_bDirectionDown;
    BOOL m_bMatchCase;
    CEditView* m_pView;

    BOOL Create(CWnd* pOwner);
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnFindNext();

  protected:
    void PostNcDestroy() override;

    friend class QuillSearchWindows;
    CFindNextDlg** m_ppSlot = nullptr;  // the holder's pointer to this window

    DECLARE_MESSAGE_MAP()
};

class CReplaceNextDlg : public CDialog {
  public:
    CReplaceNextDlg(CEditView* pView, LPCSTR lpszFind, LPCSTR lpszReplace, BOOL bDirectionDown,
                    BOOL bMatchCase);

    CString m_strFind;
    CString m_strReplace;
    BOOL m_bDirectionDown;
    BOOL m_bMatchCase;
    CEditView* m_pView;

    BOOL Create(CWnd* pOwner);
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();

  protected:
    void PostNcDestroy() override;

    friend class QuillSearchWindows;
    CReplaceNextDlg** m_ppSlot = nullptr;

    DECLARE_MESSAGE_MAP()
};

// A view's modeless search windows: a new one replaces the one open, and Close (or the
// holder's end) destroys both, so none outlives the view it searches.
class QuillSearchWindows {
  public:
    QuillSearchWindows() = default;
    QuillSearchWindows(const QuillSearchWindows&) = delete;
    QuillSearchWindows& operator=(const QuillSearchWindows&) = delete;
    ~QuillSearchWindows() { Close(); }

    CFindNextDlg* OpenFindNext(CEditView* pView, LPCSTR lpszFind, BOOL bDirectionDown,
                               BOOL bMatchCase);
    CReplaceNextDlg* OpenReplace(CEditView* pView, LPCSTR lpszFind, LPCSTR lpszReplace,
                                 BOOL bDirectionDown, BOOL bMatchCase);
    void Close();

    CFindNextDlg* FindNext() const { return m_pFindNext; }
    CReplaceNextDlg* Replace() const { return m_pReplace; }

  private:
    CFindNextDlg* m_pFindNext = nullptr;
    CReplaceNextDlg* m_pReplace = nullptr;
};

// Moves a window to the top edge of the screen, keeping its x, width and height.
void QuillMoveToTopEdge(CWnd* pWnd);

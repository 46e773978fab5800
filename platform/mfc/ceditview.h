// A view that is a multi-line edit control holding the whole document as text: raw text
// transfer (SerializeRaw), tab stops, the edit commands, find and replace as overridable
// operations, and printing with a printer font (or the screen font at the printer's size),
// lines wrapped to the page and pages counted before the first is printed.
#pragma once
#include "platform/mfc/cdwordarray.h"
#include "platform/mfc/cedit.h"
#include "platform/mfc/cview.h"

class CArchive;
class CFont;

class CEditView : public CView {
    DECLARE_DYNCREATE(CEditView)
  public:
    // The edit control's styles: multi-line, both scroll bars, the selection kept when the
    // focus goes.
    static const DWORD dwStyleDefault;
    // The most text the view holds (a larger file is refused when loaded).
    static const UINT nMaxSize;

    CEditView();
    ~CEditView() override;

    CEdit& GetEditCtrl() const;
    void GetSelectedText(CString& strResult) const;
    // The control's text, readable until UnlockBuffer.
    LPCSTR LockBuffer() const;
    void UnlockBuffer() const;
    UINT GetBufferLength() const;

    // Tab stops in dialog units (4 to a character; 32 unless set).
    void SetTabStops(int nTabStops);
    int m_nTabStops;

    // The font to print in; none (NULL) prints the screen font at the printer's size.
    void SetPrinterFont(CFont* pFont);
    CFont* GetPrinterFont() const { return m_pPrinterFont; }

    // The document's text as its bytes, without a header.
    void SerializeRaw(CArchive& ar);
    void Serialize(CArchive& ar) override;

    // Selects the next (bNext) or previous occurrence from the selection, going round the
    // text's end once; FALSE when there is none.
    BOOL FindText(LPCSTR lpszFind, BOOL bNext = TRUE, BOOL bCase = TRUE);
    virtual void OnFindNext(LPCSTR lpszFind, BOOL bNext, BOOL bCase);
    // Replaces the selection when it is the text looked for, then finds the next.
    virtual void OnReplaceSel(LPCSTR lpszFind, BOOL bNext, BOOL bCase, LPCSTR lpszReplace);
    // Every occurrence, from the start; the search goes on after each replacement, so a
    // replacement that holds the text is not replaced again.
    virtual void OnReplaceAll(LPCSTR lpszFind, LPCSTR lpszReplace, BOOL bCase);
    virtual void OnTextNotFound(LPCSTR lpszFind);  // the base beeps

    // Prints the text (as it was when printing began, else as it is) from nIndexStart up to
    // nIndexStop into the rectangle in the DC's font, lines wrapped at blanks; the index after
    // the last character that fitted. rectLayout.bottom becomes the bottom of the last line.
    UINT PrintInsideRect(CDC* pDC, RECT& rectLayout, UINT nIndexStart, UINT nIndexStop);
    // Where each page starts, once printing began (OnBeginPrinting counts the pages).
    const CDWordArray& GetPageStarts() const { return m_aPageStart; }
    // The part of a page's rectangle that the text takes: the base takes it all; a view that
    // prints a header or footer keeps their room out. Used alike for counting the pages and
    // for printing them.
    virtual void AdjustPrintRect(CDC* pDC, CPrintInfo* pInfo, CRect& rect);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnDraw(CDC*) override {}
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnPaint() { Default(); }
    // EN_CHANGE: the document is modified.
    void OnEditChange();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    void OnEditClear();
    void OnEditUndo();
    void OnEditSelectAll();
    void OnUpdateNeedSel(CCmdUI* pCmdUI);
    void OnUpdateNeedClip(CCmdUI* pCmdUI);
    void OnUpdateEditUndo(CCmdUI* pCmdUI);
    void OnUpdateNeedText(CCmdUI* pCmdUI);

  protected:
    // Lays pages out from the start of the text into the page rectangle.
    void Paginate(CDC* pDC, const CRect& rectPage);
    UINT LayoutText(CDC* pDC, RECT& rectLayout, UINT nIndexStart, UINT nIndexStop, BOOL bDraw);
    // Selects the printing font into the DC; the font selected before.
    HGDIOBJ SelectPrintFont(CDC* pDC);

    CFont* m_pPrinterFont = nullptr;
    HFONT m_hMirrorFont = nullptr;  // the screen font at the printer's size, while printing
    CDWordArray m_aPageStart;
    CString m_strPrintText;  // the text as printing began
    mutable CString m_strBufferCopy;

    DECLARE_MESSAGE_MAP()
};

// The script's edit view: an edit control holding the whole script, with the editor's settings,
// the caret's line and column, fonts, word wrap, the syntax colouring, the primitive commands,
// the checks, and the file commands that move the edit lock.
#pragma once
#include <string>
#include <vector>

#include "agents/editor/catalogue.h"
#include "agents/editor/colouring.h"
#include "agents/editor/findnextdlg.h"
#include "agents/editor/pageprint.h"
#include "agents/editor/syntaxcheck.h"
#include "platform/mfc/ceditview.h"
#include "platform/mfc/cfont.h"
#include "platform/mfc/cstringlist.h"

class CMainFrame;
class CQuillDoc;

class CQuillView : public CEditView {
    DECLARE_DYNCREATE(CQuillView)
  public:
    CQuillView();
    ~CQuillView() override;

    CQuillDoc* GetDocument() const;
    CMainFrame* GetMainFrame() const;

    // ---- text access
    CString GetText() const;
    // The control's line (0-based) that holds the caret, wherever the caret is scrolled to.
    int LineOfCaret() const;
    // The text of one of the control's lines, without its line end.
    std::string LineText(int nLine) const;

    // ---- files
    // The script's bytes; soft line breaks never reach the file, and a script larger than the
    // editor takes is refused (message 165).
    void SerializeRaw(CArchive& ar);
    // Save and Save As; with bCheck the syntax check runs first in exit mode when Check Syntax
    // On Exit is on. TRUE when the script was written.
    BOOL SaveScript(BOOL bCheck);
    BOOL SaveScriptAs(BOOL bCheck);
    // Open's reading: the file read first, then the lock moves and the script takes the path.
    BOOL OpenScript(LPCSTR lpszPath);
    // The Open and Save As dialogs; FALSE when cancelled.
    virtual BOOL PromptScriptName(BOOL bOpen, CString& rPath);
    // The question before a modified script is replaced: FALSE stops the command.
    BOOL SaveChangesFirst(BOOL bOpening);
    // With Check Syntax On Exit on: the check in exit mode; FALSE stops the command.
    BOOL CheckBeforeLeaving();

    // ---- status panes, fonts, tab stops, word wrap
    void UpdateCaretPosition();
    BOOL IsWordWrap() const;
    BOOL SetWordWrap(BOOL bWrap);
    BOOL HasPrinterFont() const { return m_fontPrinter.m_hObject != nullptr; }
    void ReadTextMetrics();

    // ---- colouring
    // Both passes over the visible lines, when colour coding is on and the recolour flag is set.
    void PaintColorCoding();
    // The rectangles of the last pass, in painting order (for tests).
    const std::vector<QuillColourRun>& GetLastRuns() const { return m_lastRuns; }
    // How many times the last pass had the control draw its text.
    int GetLastPaints() const { return m_nLastPaints; }
    // Sets the recolour flag when the view scrolled since the last pass (the wheel, paging,
    // a selection dragged past the edge).
    void NoteScrolling();
    BOOL IsColorCoding() const { return m_bColorCode; }
    const QuillColours& GetColours() const { return m_colours; }
    QuillColourMetrics MeasureColouring() const;

    // ---- primitives and help
    void InsertTemplate(LPCSTR lpszTemplate);
    void ProvideSyntax();
    int PrimitiveUnderCaret() const;
    void OnHelp();
    DWORD GetDialogHelp() const { return m_dwDialogHelp; }
    void SetDialogHelp(DWORD dwContext) { m_dwDialogHelp = dwContext; }
    const QuillCatalogue& GetCatalogue() const { return m_catalogue; }

    // ---- checks and matching
    void CheckSyntax();
    void AutoMatchParenthesis();
    void FindMatchingParenthesis();
    void FindMatchingAngleBracket();
    BOOL IsCheckPassed() const { return m_bCheckPassed; }
    BOOL IsHighlighting() const { return m_nHighlightTimer != 0; }
    void EndHighlight();

    // ---- settings
    void LoadSettings();
    void SaveSettings();
    BOOL IsTypeAhead() const { return m_bTypeAhead; }
    BOOL IsAutoMatch() const { return m_bAutoMatch; }
    BOOL IsSyntaxOnExit() const { return m_bSyntaxOnExit; }

    // ---- find, replace, go to line, run agent, the agent template, colours (viewdialogs.cpp)
    // The class library's searches, always for the remembered find text when replacing; a
    // search that finds nothing reports it (text not found).
    void OnFindNext(LPCSTR lpszFind, BOOL bNext, BOOL bCase) override;
    void OnReplaceSel(LPCSTR lpszFind, BOOL bNext, BOOL bCase, LPCSTR lpszReplace) override;
    void OnReplaceAll(LPCSTR lpszFind, LPCSTR lpszReplace, BOOL bCase) override;
    void OnTextNotFound(LPCSTR lpszFind) override;
    BOOL IsNotFound() const { return m_bNotFound; }
    const CString& GetFindText() const { return m_strFind; }
    const CString& GetReplaceText() const { return m_strReplace; }
    const CStringList& GetFindHistory() const { return m_findHistory; }
    const CStringList& GetReplaceHistory() const { return m_replaceHistory; }
    const CStringList& GetRunHistory() const { return m_runHistory; }
    const QuillSearchWindows& GetSearchWindows() const { return m_searchWindows; }
    void OnGotoLine();
    void OnEditFind();
    void OnEditFindNext();
    void OnEditReplace();
    void OnRunAgent();
    void OnAgentTemplate();
    void OnColors();
    // The five colours of the syntax colouring.
    COLORREF GetTwiddlesColor() const { return m_colours.twiddle; }
    COLORREF GetCommentsColor() const { return m_colours.comment; }
    COLORREF GetPrimitivesColor() const { return m_colours.primitive; }
    COLORREF GetSuffixesColor() const { return m_colours.suffix; }
    COLORREF GetTextColor() const { return m_colours.text; }
    void SetTwiddlesColor(COLORREF color) { m_colours.twiddle = color; }
    void SetCommentsColor(COLORREF color) { m_colours.comment = color; }
    void SetPrimitivesColor(COLORREF color) { m_colours.primitive = color; }
    void SetSuffixesColor(COLORREF color) { m_colours.suffix = color; }
    void SetTextColor(COLORREF color) { m_colours.text = color; }

    // ---- printing and print preview (viewprint.cpp): the class library's edit-view printing
    // with a header and a footer on every page; preview opens at the selection's page.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void AdjustPrintRect(CDC* pDC, CPrintInfo* pInfo, CRect& rect) override;
    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    // The path the header and footer show: the script's, or its title when untitled.
    CString PrintPath() const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnTimer(UINT nIDEvent);
    void OnChange();
    void OnCopy();
    void OnCut();
    void OnSelectAll();
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();
    void OnFileClose();
    void OnAppExit();
    BOOL OnRecentFile(UINT nID);
    void OnSetFont();
    void OnSetPrinterFont();
    void OnMirrorFont();
    void OnUpdateSetPrinterFont(CCmdUI* pCmdUI);
    void OnUpdateMirrorFont(CCmdUI* pCmdUI);
    void OnSetTabStops();
    void OnWordWrap();
    void OnUpdateWordWrap(CCmdUI* pCmdUI);
    void OnColorCoding();
    void OnUpdateColorCoding(CCmdUI* pCmdUI);
    void OnPrimitive(UINT nID);
    void OnTypeAhead();
    void OnUpdateTypeAhead(CCmdUI* pCmdUI);
    void OnCheckOnExit();
    void OnUpdateCheckOnExit(CCmdUI* pCmdUI);
    void OnAutoMatch();
    void OnUpdateAutoMatch(CCmdUI* pCmdUI);
    void OnUpdateFindNext(CCmdUI* pCmdUI);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM lParam);

  protected:
    // A highlight of the text from nFrom to nTo for nPeriod ms, the caret at nRestore after
    // it; without a timer, message 141 and the caret at nNoTimer (-1: where it is).
    void Highlight(int nFrom, int nTo, int nPeriod, int nRestore, int nNoTimer);
    // The timer of a highlight (a test seam).
    virtual BOOL SetHighlightTimer(UINT nPeriod);
    // A bracket result: its highlight, or its message with the caret moved.
    void ShowBracketResult(const QuillBracketResult& result);
    // A failed check put to the user (OK, or Yes/No in exit mode).
    void ReportCheck(int nMessage);
    // Shows the pieces on the control, each in its colour, at once.
    void PaintRuns(const std::vector<QuillColourRun>& runs);
    // The control's lines (each without its line end) as views into its text.
    std::vector<std::string_view> ControlLines(const std::string& text) const;
    void SetCaret(int nPos);

    // Colouring state: only the twiddle carries from one pass to the next.
    QuillColourState m_colourState;
    int m_cxMargin;
    int m_cyMargin;
    UINT m_nHighlightTimer = 0;
    CFont m_fontDisplay;
    CFont m_fontPrinter;
    QuillPrintStamps m_printStamps;
    UINT m_nPreviewPage = 0;  // the page print preview opened at, 0 while not previewing
    // Find and replace remember these (the dialogs fill them).
    CString m_strFind;
    CStringList m_findHistory;
    CString m_strReplace;
    CStringList m_replaceHistory;
    QuillSearchWindows m_searchWindows;  // at most one Find Next and one Replace window
    BOOL m_bNotFound = FALSE;
    int m_nDirection = 0;  // 1 searches down, 0 up (the dialogs open on Down)
    BOOL m_bMatchCase = TRUE;
    BOOL m_bAutoMatch = TRUE;
    int m_nSavedCaret = 0;
    CStringList m_runHistory;
    TEXTMETRICA m_tm = {};
    int m_nLastLine = 0;
    int m_nLastColumn = 0;
    QuillCatalogue m_catalogue;
    BOOL m_bTypeAhead = FALSE;
    BOOL m_bColorCode = TRUE;
    CString m_strHelpPath;
    DWORD m_dwDialogHelp = 0;
    BOOL m_bWordWrap = FALSE;
    BOOL m_bSyntaxOnExit = TRUE;
    BOOL m_bCheckPassed = TRUE;
    BOOL m_bExitMode = FALSE;
    QuillColours m_colours;
    // Where the last colouring pass stood, to notice scrolling.
    int m_nColouredFirst = -1;
    int m_nColouredOrigin = 0;
    BOOL m_bColouring = FALSE;
    std::vector<QuillColourRun> m_lastRuns;
    int m_nLastPaints = 0;

    DECLARE_MESSAGE_MAP()
};

// The idle work of the editor: colours the active view of the main window when the recolour
// flag is set (or the view scrolled), and clears the flag. TRUE when it coloured.
BOOL QuillIdleColouring(CWnd* pMainWnd);

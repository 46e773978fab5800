// A view: a child window of a frame that shows a document and prints it. Views are made by
// their frame from the template's run-time class and delete themselves with their window.
#pragma once
#include "platform/mfc/cwnd.h"

class CDC;
class CDocument;
class CFrameWnd;
class CPreviewView;
class CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
  public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    // The library's window class "AfxFrameOrView", a child with a border.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Once the frame and document are made: OnUpdate(NULL, 0, NULL).
    virtual void OnInitialUpdate();
    // The document changed (UpdateAllViews): the base repaints the whole view.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnDraw(CDC* pDC) = 0;
    // Before drawing or printing a page: in printing, the base prints only page 1 unless the
    // view set a last page (CPrintInfo::SetMaxPage).
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    // The view becomes or stops being the frame's active view: the active one takes the focus.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);

    // Printing: OnPreparePrinting (usually DoPreparePrinting), OnBeginPrinting, then per page
    // OnPrepareDC and OnPrint, then OnEndPrinting. Print preview runs the same with
    // pInfo->m_bPreview set.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);  // the base calls OnDraw
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT point, CPreviewView* pView);
    // The print dialog (or, for preview and direct printing, the printer's defaults); FALSE
    // when cancelled or no printer could be had.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // Prints the document with the print dialog; programs map ID_FILE_PRINT to it.
    void OnFilePrint();
    // Shows the pages in the frame in place of the view; programs map ID_FILE_PRINT_PREVIEW.
    void OnFilePrintPreview();

    // The view's own map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

    int OnCreate(LPCREATESTRUCT lpcs);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);

  protected:
    CView() = default;
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

    friend class CDocument;
    friend class CPreviewView;
    DECLARE_MESSAGE_MAP()
};

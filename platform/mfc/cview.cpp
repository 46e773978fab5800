// Views: creation in their frame, activation, drawing, and printing a document page by page.
#include "platform/mfc/cview.h"

#include "platform/mfc/ccreatecontext.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cdocument.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cpaintdc.h"
#include "platform/mfc/cpreviewview.h"
#include "platform/mfc/cprintdialog.h"
#include "platform/mfc/cprintinfo.h"
#include "platform/mfc/cprintingdialog.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/msgbox.h"
#include "platform/mfc/stdids.h"

// Ties a view's window to its document and frame, and runs its print jobs. Creation joins the
// document named in the create context; destruction clears the frame's active view, and the object
// then deletes itself and leaves the document. Painting and printing both call OnPrepareDC first
// and by default end in the same OnDraw. For printing, DoPreparePrinting supplies the printer DC
// and OnFilePrint takes it over for the page loop.
IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

namespace {
const char kNoPrinter[] = "No printer could be used. Install a printer or choose another one.";
const char kPrintFailed[] = "The document could not be printed.";
}  // namespace

CView::~CView() {
    // The document must drop its pointer before the view is gone.
    if (m_pDocument) m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = AfxFrameOrViewClass();
    cs.style |= WS_CHILD | WS_CLIPSIBLINGS;
    return TRUE;
}

// Views must therefore be made with new, and their pointers are dead once the window is destroyed.
void CView::PostNcDestroy() { delete this; }

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1) return -1;
    // The cast is unchecked: whoever creates the window must pass a CCreateContext or null as the
    // creation parameter.
    auto* pContext = static_cast<CCreateContext*>(lpcs->lpCreateParams);
    if (pContext && pContext->m_pCurrentDoc) pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    if (CFrameWnd* pFrame = GetParentFrame()) {
        // The frame must not keep a pointer to a view that is about to delete itself.
        if (pFrame->GetActiveView() == this) pFrame->SetActiveView(nullptr, FALSE);
    }
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    // CPaintDC validates the update region; without it Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message) {
    int result = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // A click that does not activate the window leaves the active view unchanged too.
    if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
    if (CFrameWnd* pFrame = GetParentFrame()) {
        if (pFrame->GetActiveView() != this) pFrame->SetActiveView(this);
    }
    return result;
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView*, LPARAM, CObject*) { Invalidate(TRUE); }

// OnFilePrint asks this before each page. With no last page set, page 1 passes and page 2 clears
// m_bContinuePrinting, which ends the job; with a last page of 3 the flag stays set and the page
// range ends the loop.
void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    (void)pDC;
    // Without a known last page, printing stops after the first.
    if (pInfo) pInfo->m_bContinuePrinting = pInfo->GetMaxPage() != 0xFFFF || pInfo->m_nCurPage == 1;
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    if (bActivate && pActivateView == this && m_hWnd && ::GetFocus() != m_hWnd &&
        ::IsWindowVisible(m_hWnd))
        ::SetFocus(m_hWnd);
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    // A handler in the view hides the document's handler for the same command.
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView*) {
    // Whatever OnBeginPrinting allocated can thus be freed in one place for printing and preview.
    OnEndPrinting(pDC, pInfo);
}

// On success the printer DC is left in pd->m_pd.hDC for the caller to take over.
BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    CWinApp* app = AfxGetApp();
    CPrintDialog* pd = pInfo->m_pPD;
    if (pInfo->m_bPreview || pInfo->m_bDirect) {
        // The printer chosen last (or the default one), without asking.
        PRINTDLG defaults = {};
        if (!app || !app->GetPrinterDeviceDefaults(&defaults)) {
            AfxMessageBox(kNoPrinter, MB_ICONEXCLAMATION);
            return FALSE;
        }
        pd->m_pd.hDevMode = defaults.hDevMode;
        pd->m_pd.hDevNames = defaults.hDevNames;
        // The device handles are only lent by the application, so the dialog object must not free
        // them.
        pd->m_bOwnsDevices = FALSE;
        if (!pd->CreatePrinterDC()) {
            AfxMessageBox(kNoPrinter, MB_ICONEXCLAMATION);
            return FALSE;
        }
    } else {
        pd->m_pd.nFromPage = (WORD)pInfo->GetMinPage();
        pd->m_pd.nToPage = (WORD)pInfo->GetMaxPage();
        if (!app || app->DoPrintDialog(pd) != IDOK) return FALSE;
        pd->m_bOwnsDevices = FALSE;  // the application keeps the chosen printer
    }
    if (!pd->m_pd.hDC) {
        AfxMessageBox(kNoPrinter, MB_ICONEXCLAMATION);
        return FALSE;
    }
    pInfo->m_nNumPreviewPages = app ? app->m_nNumPreviewPages : 1;
    return TRUE;
}

void CView::OnFilePrint() {
    CPrintInfo printInfo;
    if (!OnPreparePrinting(&printInfo)) return;
    CDC dcPrint;
    dcPrint.Attach(printInfo.m_pPD->m_pd.hDC);  // the dialog's printer DC, deleted with dcPrint
    // Leaves dcPrint as the DC's only owner.
    printInfo.m_pPD->m_pd.hDC = nullptr;
    dcPrint.m_bPrinting = TRUE;

    CString title = m_pDocument ? m_pDocument->GetTitle() : CString();
    // Keeps the job name to 31 characters and a terminator, the traditional limit; a 40-character
    // title loses its last 9.
    if (title.GetLength() > 31) title = title.Left(31);
    CFrameWnd* pFrame = GetParentFrame();
    CWnd* pOwner = pFrame ? static_cast<CWnd*>(pFrame) : this;
    CPrintingDialog abortDlg(pOwner);
    abortDlg.Start(title, printInfo.m_pPD->GetDeviceName(), printInfo.m_pPD->GetPortName());
    ::SetAbortProc(dcPrint.m_hDC, CPrintingDialog::AbortProc);

    DOCINFOA docInfo = {};
    docInfo.cbSize = sizeof docInfo;
    docInfo.lpszDocName = title;
    // Runs before the page range is read, so an override can still measure the printer and set the
    // last page.
    OnBeginPrinting(&dcPrint, &printInfo);
    BOOL bError = ::StartDocA(dcPrint.m_hDC, &docInfo) <= 0;
    if (!bError) {
        UINT nEndPage = printInfo.GetToPage();
        for (printInfo.m_nCurPage = printInfo.GetFromPage(); printInfo.m_nCurPage <= nEndPage;
             printInfo.m_nCurPage++) {
            OnPrepareDC(&dcPrint, &printInfo);
            // Stopping before StartPage puts out no empty page, and bError stays FALSE, so the
            // pages already printed are kept.
            if (!printInfo.m_bContinuePrinting) break;
            abortDlg.SetPage(printInfo.m_nCurPage);
            // Set anew for each page, as OnPrint may have changed it for the page before.
            printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES),
                                         dcPrint.GetDeviceCaps(VERTRES));
            if (::StartPage(dcPrint.m_hDC) <= 0) {
                bError = TRUE;
                break;
            }
            OnPrint(&dcPrint, &printInfo);
            // Calling AbortProc here notices a cancel after each page even if the driver has not
            // called it.
            if (::EndPage(dcPrint.m_hDC) <= 0 || !CPrintingDialog::AbortProc(dcPrint.m_hDC, 0)) {
                bError = TRUE;
                break;
            }
        }
    }
    // A cancel sets bError as well; this tells it from a real failure, so that the user gets no
    // error message for it.
    BOOL cancelled = CPrintingDialog::UserAborted();
    if (!bError)
        ::EndDoc(dcPrint.m_hDC);
    else
        ::AbortDoc(dcPrint.m_hDC);
    abortDlg.Finish();
    // Also runs after a failed StartDoc or a cancel, to match OnBeginPrinting, and while dcPrint
    // is still valid.
    OnEndPrinting(&dcPrint, &printInfo);
    if (bError && !cancelled) AfxMessageBox(kPrintFailed, MB_ICONEXCLAMATION);
}

void CView::OnFilePrintPreview() {
    CFrameWnd* pFrame = GetParentFrame();
    if (!pFrame) return;
    pFrame->BeginPrintPreview(this);
}

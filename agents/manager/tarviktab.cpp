// Tab strips of pages: leaving and showing pages, placing the page, the caption font.
#include "agents/manager/tarviktab.h"

#include "agents/manager/tabdlgs.h"
#include "agents/manager/vtabdlgs.h"
#include "platform/tabpro/tabpro.h"

// Switches between pages in two steps: LeavePage, before the active tab changes, validates and
// hides the old page, and ShowPage, afterwards, makes the new one current, shows it and places it.
// Each tab's identifier holds a CVTabDlgs pointer, which is how a tab index leads to its page.
// TABSETTAB selects the tab that the following caption, picture and identifier calls work on, so
// it must come before them. Resizing and commands go to the dialog of m_pCurrentPage.
IMPLEMENT_DYNAMIC(CTarvikTab, CTab)

BEGIN_MESSAGE_MAP(CTarvikTab, CTab)
ON_WM_CREATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

CTarvikTab::~CTarvikTab() = default;

void CTarvikTab::PostNcDestroy() { delete this; }

int CTarvikTab::OnCreate(LPCREATESTRUCT lpcs) {
    if (CTab::OnCreate(lpcs) == -1) return -1;
    SetupTabs();
    return 0;
}

void CTarvikTab::SetupTabs() {
    TABSETAUTOSIZE(m_hWnd, TABPRO_AUTOSIZE_FILL);
    TABSETAPPLYTO(m_hWnd, 0);
    LOGFONTA lf = {};
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    lstrcpyA(lf.lfFaceName, "MS Sans Serif");
    // WM_SETFONT does not hand over the font, so m_font must last as long as the window. A
    // repeated call reuses it.
    if (!m_font.GetSafeHandle()) m_font.CreateFontIndirect(&lf);
    SendMessage(WM_SETFONT, (WPARAM)(HFONT)m_font, FALSE);
    TABSETALIGNTEXTV(m_hWnd, 1);
}

void CTarvikTab::AddTab(int nIndex, UINT nIDCaption, CVTabDlgs* pPage) {
    CString caption;
    caption.LoadString(nIDCaption);
    TABSETTAB(m_hWnd, nIndex);
    TABSETTABCAPTION(m_hWnd, caption);
    TABSETTABPICTURE(m_hWnd, pPage->GetInactivePicture());
    // The strip holds a bare pointer, so the page data must stay valid as long as its tab can be
    // looked up.
    TABSETTABID(m_hWnd, (LONG_PTR)pPage);
}

int CTarvikTab::IndexOfPage(CVTabDlgs* pPage) {
    // The loop ends at the first index TABSETTAB refuses. The search also changes the selected
    // tab, so callers select again before setting a picture.
    for (int i = 0; TABSETTAB(m_hWnd, i); ++i)
        if ((CVTabDlgs*)TABGETTABID(m_hWnd) == pPage) return i;
    return -1;
}

BOOL CTarvikTab::LeavePage() {
    if (!m_pCurrentPage) return FALSE;
    CTabDlgs* dlg = m_pCurrentPage->GetPageDialog();
    // Validation comes first, so a refusal leaves focus, painting and pictures untouched.
    if (dlg && dlg->m_hWnd && !dlg->CanLeave()) return FALSE;
    // The focus leaves the page before it goes, so that a value typed into it is taken as on
    // any focus change, and no key goes to a hidden page.
    HWND focus = ::GetFocus();
    if (dlg && dlg->m_hWnd && focus && ::IsChild(dlg->m_hWnd, focus)) SetFocus();
    // Painting stops here so that the change does not flicker; its counterpart is the WM_SETREDRAW
    // near the end of ShowPage.
    SendMessage(WM_SETREDRAW, FALSE);
    if (dlg && dlg->m_hWnd) m_pCurrentPage->Hide();
    TABSETTAB(m_hWnd, TABGETACTIVETAB(m_hWnd));
    TABSETTABPICTURE(m_hWnd, m_pCurrentPage->GetInactivePicture());
    return TRUE;
}

BOOL CTarvikTab::ShowPage(int nIndex) {
    if (!m_pCurrentPage || m_bRestoring) return TRUE;
    CVTabDlgs* previous = m_pCurrentPage;
    if (!TABSETTAB(m_hWnd, nIndex)) return FALSE;
    CVTabDlgs* page = (CVTabDlgs*)TABGETTABID(m_hWnd);
    if (!page) return FALSE;
    m_pCurrentPage = page;
    TABSETTABPICTURE(m_hWnd, page->GetActivePicture());
    BOOL shown = page->Show();
    if (!shown && previous != page) {
        // The page stays empty: the strip goes back to the page that was shown.
        TABSETTABPICTURE(m_hWnd, page->GetInactivePicture());
        m_pCurrentPage = previous;
        int back = IndexOfPage(previous);
        m_bRestoring = TRUE;
        // Setting the active tab can bring a notification that calls ShowPage again; m_bRestoring
        // makes that inner call return at once.
        TABSETACTIVETAB(m_hWnd, back);
        m_bRestoring = FALSE;
        TABSETTAB(m_hWnd, back);
        TABSETTABPICTURE(m_hWnd, previous->GetActivePicture());
        shown = previous->Show();
    }
    if (shown) {
        PlacePage();
        m_pCurrentPage->GetPageDialog()->ShowWindow(SW_SHOW);
    }
    SendMessage(WM_SETREDRAW, TRUE);
    ::RedrawWindow(m_hWnd, nullptr, nullptr,
                   RDW_ERASE | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // Falling back still counts as failure: if tab 2 cannot be shown and tab 0 returns, the result
    // is FALSE although a page is visible.
    return shown && m_pCurrentPage == page;
}

BOOL CTarvikTab::PlacePage() {
    if (!m_pCurrentPage) return FALSE;
    CTabDlgs* dlg = m_pCurrentPage->GetPageDialog();
    if (!dlg) return FALSE;
    int left = TABGETCLIENTLEFT(m_hWnd), top = TABGETCLIENTTOP(m_hWnd);
    // The control gives a position and a size, while CRect wants corners: left 4 and width 300
    // make right 304.
    dlg->PlaceInRect(
        CRect(left, top, left + TABGETCLIENTWIDTH(m_hWnd), top + TABGETCLIENTHEIGHT(m_hWnd)));
    return TRUE;
}

void CTarvikTab::OnSize(UINT nType, int cx, int cy) {
    CTab::OnSize(nType, cx, cy);
    PlacePage();
}

BOOL CTarvikTab::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    // The strip's own message map is not consulted; without a live page the command goes unhandled
    // here.
    if (!m_pCurrentPage) return FALSE;
    CTabDlgs* dlg = m_pCurrentPage->GetPageDialog();
    return dlg && dlg->m_hWnd ? dlg->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo) : FALSE;
}

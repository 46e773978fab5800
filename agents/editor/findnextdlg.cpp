// The modeless Find Next and Replace windows and the view's holder of them.
#include "agents/editor/findnextdlg.h"

#include "agents/editor/dialogres.h"
#include "platform/ctl3d/ctl3d.h"
#include "platform/mfc/ceditview.h"

// Runs repeated find and replace commands from modeless dialogs that hand their stored search
// values to an edit view. The holder creates a dialog on the heap, records it in a slot and gives
// the dialog that slot's address before making its window. From then on the window's destruction,
// by Cancel or by the holder, ends in PostNcDestroy, which empties the slot and frees the object.
// No pointer to a dialog may therefore be used after its DestroyWindow.
void QuillMoveToTopEdge(CWnd* pWnd) {
    CRect rect;
    pWnd->GetWindowRect(&rect);
    // SWP_NOSIZE makes the zero width and height ignored: a window at (300, 200) goes to (300, 0)
    // at its old size.
    pWnd->SetWindowPos(nullptr, rect.left, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

namespace {
// The windows are owned by the view's frame, so they stay above it and go with it.
CWnd* OwnerOf(CEditView* pView) { return pView ? pView->GetTopLevelParent() : nullptr; }
}  // namespace

// ---- Find Next

BEGIN_MESSAGE_MAP(CFindNextDlg, CDialog)
ON_BN_CLICKED(IDC_NEXT_FIND, OnFindNext)
END_MESSAGE_MAP()

CFindNextDlg::CFindNextDlg(CEditView* pView, LPCSTR lpszFind, BOOL bDirectionDown, BOOL bMatchCase)
    : m_strFind(lpszFind),
      m_bDirectionDown(bDirectionDown),
      m_bMatchCase(bMatchCase),
      m_pView(pView) {}

BOOL CFindNextDlg::Create(CWnd* pOwner) { return CDialog::Create(IDD_FIND_NEXT, pOwner); }

BOOL CFindNextDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Ctl3dSubclassDlg(m_hWnd, CTL3D_ALL);
    QuillMoveToTopEdge(this);
    return TRUE;
}

// The values are those held in the members; nothing is read from controls here. With an empty
// search text or no view the click does nothing.
void CFindNextDlg::OnFindNext() {
    if (!m_strFind.IsEmpty() && m_pView)
        m_pView->OnFindNext(m_strFind, m_bDirectionDown, m_bMatchCase);
}

// A modeless dialog has to be destroyed; the base OnCancel would call EndDialog, which merely
// hides it and leaves the object in its slot.
void CFindNextDlg::OnCancel() { DestroyWindow(); }

void CFindNextDlg::PostNcDestroy() {
    // The comparison keeps a slot that already points to another window from being cleared.
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    delete this;
}

// ---- Replace

BEGIN_MESSAGE_MAP(CReplaceNextDlg, CDialog)
ON_BN_CLICKED(IDC_NEXT_FIND_TOO, OnFindNext)
ON_BN_CLICKED(IDC_NEXT_REPLACE, OnReplace)
ON_BN_CLICKED(IDC_NEXT_REPLACE_ALL, OnReplaceAll)
END_MESSAGE_MAP()

CReplaceNextDlg::CReplaceNextDlg(CEditView* pView, LPCSTR lpszFind, LPCSTR lpszReplace,
                                 BOOL bDirectionDown, BOOL bMatchCase)
    : m_strFind(lpszFind),
      m_strReplace(lpszReplace),
      m_bDirectionDown(bDirectionDown),
      m_bMatchCase(bMatchCase),
      m_pView(pView) {}

BOOL CReplaceNextDlg::Create(CWnd* pOwner) { return CDialog::Create(IDD_REPLACE_NEXT, pOwner); }

BOOL CReplaceNextDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    Ctl3dSubclassDlg(m_hWnd, CTL3D_ALL);
    QuillMoveToTopEdge(this);
    return TRUE;
}

void CReplaceNextDlg::OnFindNext() {
    if (!m_strFind.IsEmpty() && m_pView)
        m_pView->OnFindNext(m_strFind, m_bDirectionDown, m_bMatchCase);
}

// Unlike OnFindNext, this passes an empty search text on to the view.
void CReplaceNextDlg::OnReplace() {
    if (m_pView) m_pView->OnReplaceSel(m_strFind, m_bDirectionDown, m_bMatchCase, m_strReplace);
}

void CReplaceNextDlg::OnReplaceAll() {
    if (m_pView) m_pView->OnReplaceAll(m_strFind, m_strReplace, m_bMatchCase);
}

void CReplaceNextDlg::OnCancel() { DestroyWindow(); }

void CReplaceNextDlg::PostNcDestroy() {
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    delete this;
}

// ---- the holder

CFindNextDlg* QuillSearchWindows::OpenFindNext(CEditView* pView, LPCSTR lpszFind,
                                               BOOL bDirectionDown, BOOL bMatchCase) {
    if (m_pFindNext) m_pFindNext->DestroyWindow();
    auto* pDlg = new CFindNextDlg(pView, lpszFind, bDirectionDown, bMatchCase);
    // Set before Create, since a creation that fails late can already run PostNcDestroy, which
    // needs the slot.
    pDlg->m_ppSlot = &m_pFindNext;
    m_pFindNext = pDlg;
    if (!pDlg->Create(OwnerOf(pView))) {
        // A dialog that never came to be is still ours to free; one made and destroyed again
        // has freed itself.
        if (m_pFindNext == pDlg) {
            m_pFindNext = nullptr;
            delete pDlg;
        }
        return nullptr;
    }
    return pDlg;
}

CReplaceNextDlg* QuillSearchWindows::OpenReplace(CEditView* pView, LPCSTR lpszFind,
                                                 LPCSTR lpszReplace, BOOL bDirectionDown,
                                                 BOOL bMatchCase) {
    // Destruction is synchronous: the old window has emptied the slot and freed itself before the
    // new one is stored.
    if (m_pReplace) m_pReplace->DestroyWindow();
    auto* pDlg = new CReplaceNextDlg(pView, lpszFind, lpszReplace, bDirectionDown, bMatchCase);
    pDlg->m_ppSlot = &m_pReplace;
    m_pReplace = pDlg;
    if (!pDlg->Create(OwnerOf(pView))) {
        // Compares addresses without touching the object, which may be gone by now.
        if (m_pReplace == pDlg) {
            m_pReplace = nullptr;
            delete pDlg;
        }
        return nullptr;
    }
    return pDlg;
}

void QuillSearchWindows::Close() {
    if (m_pFindNext) m_pFindNext->DestroyWindow();
    if (m_pReplace) m_pReplace->DestroyWindow();
    m_pFindNext = nullptr;
    m_pReplace = nullptr;
}

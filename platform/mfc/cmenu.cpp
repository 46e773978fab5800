// Menus: their wrappers, loading, texts and pop-up tracking.
#include "platform/mfc/cmenu.h"

#include "platform/mfc/cwinapp.h"
#include "platform/mfc/cwnd.h"
#include "platform/mfc/handlemap.h"

// Connects CMenu objects with menu handles through a per-thread map. Loading goes through Attach,
// which makes the wrapper the handle's permanent entry, and destruction goes through Detach, which
// removes that entry. A wrapper is therefore found by FromHandle only on the thread that attached
// it.
IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {
HandleMap<CMenu, HMENU, &CMenu::m_hMenu>& Map() {
    static thread_local HandleMap<CMenu, HMENU, &CMenu::m_hMenu> map;
    return map;
}
}  // namespace

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) { return Map().FromHandle(hMenu); }

void CMenu::DeleteTempMap() { Map().DeleteTemp(); }

BOOL CMenu::Attach(HMENU hMenu) {
    // A failed load or creation arrives here as null and becomes FALSE, leaving the wrapper
    // unchanged.
    if (!hMenu) return FALSE;
    m_hMenu = hMenu;
    Map().SetPermanent(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h) Map().RemoveHandle(h);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEA(nIDResource)); }

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
    return Attach(::LoadMenuA(AfxGetResourceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu) return FALSE;
    return ::DestroyMenu(Detach());
}

// The first call only measures. For "Open" n is 4, so the buffer gets 5 characters to hold the
// terminator, and ReleaseBuffer cuts the length back to 4.
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    int n = ::GetMenuStringA(m_hMenu, nIDItem, nullptr, 0, nFlags);
    if (n <= 0) {
        rString.Empty();
        return 0;
    }
    n = ::GetMenuStringA(m_hMenu, nIDItem, rString.GetBufferSetLength(n + 1), n + 1, nFlags);
    rString.ReleaseBuffer();
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}

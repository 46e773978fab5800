// The OLE objects of tree drags: the data object carrying the source tree's window, the drop
// source, and the drop-target base that the access tree builds on.
#include "agents/manager/treedrag.h"

#include <shlobj.h>

// Carries the handle of a dragged tree's window through OLE drag and drop and settles which effect
// the target offers. The data object copies its format list and builds a new global block for each
// successful GetData. On the other side DragEnter asks the data for the target's own formats and
// keeps the answer in m_bAccepted, which DragOver reads until the next DragEnter. Reference counts
// start at 0, so whoever creates an object must take a reference first, and the last Release
// deletes it. RegisterTarget locks and registers a target, and RevokeTarget undoes both.
CTreeDataObject::CTreeDataObject(HWND hSourceTree, const FORMATETC* pFormats, int nFormats,
                                 HRESULT* phr)
    : m_formats(pFormats, pFormats + (nFormats > 0 ? nFormats : 0)), m_hSourceTree(hSourceTree) {
    if (phr) *phr = S_OK;
}

HRESULT CTreeDataObject::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDataObject)) {
        *ppv = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CTreeDataObject::AddRef() { return ++m_cRef; }

// The count goes into a local because the member is gone once the object has deleted itself.
ULONG CTreeDataObject::Release() {
    ULONG count = --m_cRef;
    if (count == 0) delete this;
    return count;
}

// Matches tymed by equality, not as a set of bits: a request for TYMED_HGLOBAL | TYMED_ISTREAM
// does not match a format listed as TYMED_HGLOBAL. The target device and lindex are not compared.
BOOL CTreeDataObject::Offers(const FORMATETC& format) const {
    for (const FORMATETC& f : m_formats)
        if (f.cfFormat == format.cfFormat && f.tymed == format.tymed &&
            f.dwAspect == format.dwAspect)
            return TRUE;
    return FALSE;
}

HRESULT CTreeDataObject::GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) {
    if (!pFormat || !pMedium) return E_INVALIDARG;
    if (pFormat->tymed != TYMED_HGLOBAL || pFormat->dwAspect != DVASPECT_CONTENT ||
        !Offers(*pFormat))
        return DV_E_FORMATETC;
    HGLOBAL block = GlobalAlloc(GMEM_DDESHARE | GMEM_MOVEABLE, sizeof(TREEDRAGDATA));
    if (!block) return E_OUTOFMEMORY;
    TREEDRAGDATA* data = static_cast<TREEDRAGDATA*>(GlobalLock(block));
    if (!data) {
        GlobalFree(block);
        return E_OUTOFMEMORY;
    }
    *data = m_hSourceTree;
    GlobalUnlock(block);
    pMedium->tymed = TYMED_HGLOBAL;
    pMedium->hGlobal = block;
    // With no release object, ReleaseStgMedium frees the block itself, so ownership passes to the
    // receiver.
    pMedium->pUnkForRelease = nullptr;
    return S_OK;
}

HRESULT CTreeDataObject::QueryGetData(FORMATETC* pFormat) {
    if (!pFormat) return E_INVALIDARG;
    return Offers(*pFormat) ? S_OK : DV_E_FORMATETC;
}

HRESULT CTreeDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) {
    if (!ppEnum) return E_POINTER;
    *ppEnum = nullptr;
    if (dwDirection != DATADIR_GET) return E_NOTIMPL;
    return SHCreateStdEnumFmtEtc((UINT)m_formats.size(), m_formats.data(), ppEnum);
}

HRESULT CTreeDropSource::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropSource)) {
        *ppv = static_cast<IDropSource*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CTreeDropSource::AddRef() { return ++m_cRef; }

ULONG CTreeDropSource::Release() {
    ULONG count = --m_cRef;
    if (count == 0) delete this;
    return count;
}

HRESULT CTreeDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) {
    // Tested before the button, so Escape cancels even when the button is already up.
    if (fEscapePressed) return DRAGDROP_S_CANCEL;
    if (!(grfKeyState & MK_LBUTTON)) return DRAGDROP_S_DROP;
    return S_OK;
}

HRESULT CTreeDropSource::GiveFeedback(DWORD) { return DRAGDROP_S_USEDEFAULTCURSORS; }

CTreeDropTarget::~CTreeDropTarget() { RevokeTarget(); }

HRESULT CTreeDropTarget::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDropTarget)) {
        *ppv = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CTreeDropTarget::AddRef() { return ++m_cRef; }

ULONG CTreeDropTarget::Release() {
    ULONG count = --m_cRef;
    if (count == 0) delete this;
    return count;
}

HRESULT CTreeDropTarget::DragEnter(IDataObject* pData, DWORD grfKeyState, POINTL pt,
                                   DWORD* pdwEffect) {
    m_bAccepted = FALSE;
    if (pData)
        for (FORMATETC& format : m_formats)
            if (pData->QueryGetData(&format) == S_OK) {
                m_bAccepted = TRUE;
                // DragOver is virtual, so a derived target's own answer applies from the moment
                // the drag enters.
                return DragOver(grfKeyState, pt, pdwEffect);
            }
    if (pdwEffect) *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
}

HRESULT CTreeDropTarget::DragOver(DWORD grfKeyState, POINTL, DWORD* pdwEffect) {
    if (!pdwEffect) return E_INVALIDARG;
    // On entry *pdwEffect holds the effects the source allows, so it is read before it is
    // overwritten. Without Ctrl, copy and move (1 | 2 = 3) gives move, and copy alone (1) gives
    // copy.
    if (!m_bAccepted)
        *pdwEffect = DROPEFFECT_NONE;
    else if ((grfKeyState & MK_CONTROL) || !(*pdwEffect & DROPEFFECT_MOVE))
        *pdwEffect = DROPEFFECT_COPY;
    else
        *pdwEffect = DROPEFFECT_MOVE;
    return S_OK;
}

HRESULT CTreeDropTarget::DragLeave() { return S_OK; }

HRESULT CTreeDropTarget::Drop(IDataObject*, DWORD, POINTL, DWORD* pdwEffect) {
    if (pdwEffect) *pdwEffect = DROPEFFECT_NONE;
    return S_OK;
}

BOOL CTreeDropTarget::RegisterTarget(HWND hWnd, const FORMATETC* pFormats, int nFormats) {
    m_formats.assign(pFormats, pFormats + (nFormats > 0 ? nFormats : 0));
    IUnknown* unknown = static_cast<IDropTarget*>(this);
    if (FAILED(CoLockObjectExternal(unknown, TRUE, FALSE))) return FALSE;
    if (FAILED(RegisterDragDrop(hWnd, this))) {
        // The lock may hold the only reference, and giving it up can then delete this object, so
        // no member is touched afterwards.
        CoLockObjectExternal(unknown, FALSE, TRUE);
        return FALSE;
    }
    m_hTargetWnd = hWnd;
    return TRUE;
}

void CTreeDropTarget::RevokeTarget() {
    if (!m_hTargetWnd) return;
    RevokeDragDrop(m_hTargetWnd);
    // Cleared before the unlock, which may drop the last reference and delete the object; the
    // destructor then calls RevokeTarget again and must find no window.
    m_hTargetWnd = nullptr;
    CoLockObjectExternal(static_cast<IDropTarget*>(this), FALSE, TRUE);
}

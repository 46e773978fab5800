// The member-less IDispatch of automation-enabled objects.
#include "platform/mfc/ctargetdispatch.h"

// Answers automation clients with an interface that has no type information, names or members, so
// each name lookup and Invoke fails with the matching DISP_E code. QueryInterface grants IUnknown
// and IDispatch and adds a reference for the pointer it hands out. The Release that brings the
// count to 0 deletes the object.
HRESULT STDMETHODCALLTYPE CTargetDispatch::QueryInterface(REFIID riid, void** ppv) {
    if (!ppv) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
        *ppv = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE CTargetDispatch::AddRef() { return (ULONG)InterlockedIncrement(&m_nRef); }

ULONG STDMETHODCALLTYPE CTargetDispatch::Release() {
    // The new count is kept in a local, since m_nRef no longer exists after the delete.
    LONG n = InterlockedDecrement(&m_nRef);
    if (n == 0) delete this;
    return (ULONG)n;
}

HRESULT STDMETHODCALLTYPE CTargetDispatch::GetTypeInfoCount(UINT* pctinfo) {
    if (pctinfo) *pctinfo = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE CTargetDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) {
    if (ppTInfo) *ppTInfo = nullptr;
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE CTargetDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID,
                                                         DISPID* rgDispId) {
    // Clients may read the ids even on failure, so each one is marked unknown.
    for (UINT i = 0; rgDispId && i < cNames; ++i) rgDispId[i] = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

HRESULT STDMETHODCALLTYPE CTargetDispatch::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                                  EXCEPINFO*, UINT*) {
    return DISP_E_MEMBERNOTFOUND;
}

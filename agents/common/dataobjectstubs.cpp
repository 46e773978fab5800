// The fixed answers of the drag-and-drop data objects.
#include "agents/common/dataobjectstubs.h"

// Answers the optional IDataObject calls with fixed failure codes and keeps no state, so derived
// classes need only supply the calls that deliver data.
HRESULT CDataObjectStubs::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
    return OLE_E_ADVISENOTSUPPORTED;
}
HRESULT CDataObjectStubs::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT CDataObjectStubs::EnumDAdvise(IEnumSTATDATA**) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT CDataObjectStubs::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }
HRESULT CDataObjectStubs::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT CDataObjectStubs::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* pformatetcOut) {
    // Cleared despite the failure, so the caller finds no stray device pointer there.
    if (pformatetcOut) pformatetcOut->ptd = nullptr;
    return E_NOTIMPL;
}

// The fixed answers of the drag-and-drop data objects: no advise sinks, no data set or placed
// in the caller's storage, no canonical formats. A data object derives from this and adds
// IUnknown, GetData, QueryGetData and EnumFormatEtc.
#pragma once
#include <objidl.h>

class CDataObjectStubs : public IDataObject {
  public:
    virtual ~CDataObjectStubs() = default;
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override;
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override;
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override;
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override;
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override;
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* pformatectIn,
                                                    FORMATETC* pformatetcOut) override;
};

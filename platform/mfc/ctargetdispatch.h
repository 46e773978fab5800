// The IDispatch of an automation-enabled command target: it has no members (GetIDsOfNames
// knows no name). Reference-counted on its own, so clients may keep it past the target's end.
#pragma once
#include <windows.h>
#include <oaidl.h>

class CCmdTarget;

class CTargetDispatch : public IDispatch {
  public:
    explicit CTargetDispatch(CCmdTarget* pTarget) : m_pTarget(pTarget) {}
    virtual ~CTargetDispatch() = default;
    // The target is gone; the object lives on for its clients.
    void Orphan() { m_pTarget = nullptr; }
    CCmdTarget* GetTarget() const { return m_pTarget; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* pctinfo) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** ppTInfo) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT cNames, LCID,
                                            DISPID* rgDispId) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override;

  private:
    LONG m_nRef = 1;  // the target's own
    CCmdTarget* m_pTarget;
};

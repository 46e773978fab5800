// Drag and drop between the Access page's trees: the data object that carries the source tree's
// window, the drop source and the drop-target base. What travels is the identity of the source
// tree; the drop reads that tree's selection.
#pragma once
#include <ole2.h>

#include <vector>

#include "agents/common/dataobjectstubs.h"

// The data of the tree format: a global block holding the source tree's window handle (32 bits
// on Win32, the whole handle).
typedef HWND TREEDRAGDATA;

class CTreeDataObject : public CDataObjectStubs {
  public:
    // Offers the formats (here the one tree format) for the tree window; *phr is S_OK.
    CTreeDataObject(HWND hSourceTree, const FORMATETC* pFormats, int nFormats, HRESULT* phr);
    ~CTreeDataObject() override = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // The tree format as a TYMED_HGLOBAL medium of content aspect only; the receiver frees it.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* pFormat, STGMEDIUM* pMedium) override;
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* pFormat) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppEnum) override;

  private:
    BOOL Offers(const FORMATETC& format) const;

    ULONG m_cRef = 0;
    std::vector<FORMATETC> m_formats;
    HWND m_hSourceTree;
};

class CTreeDropSource : public IDropSource {
  public:
    CTreeDropSource() = default;
    virtual ~CTreeDropSource() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Escape cancels; releasing the left button drops.
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD dwEffect) override;

  private:
    ULONG m_cRef = 0;
};

class CTreeDropTarget : public IDropTarget {
  public:
    CTreeDropTarget() = default;
    virtual ~CTreeDropTarget();

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // Accepts the drag when the data offers one of the accepted formats, then answers as DragOver.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* pData, DWORD grfKeyState, POINTL pt,
                                        DWORD* pdwEffect) override;
    // Base: copy with Ctrl or when the source allows no move, else move; none when not accepted.
    HRESULT STDMETHODCALLTYPE DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect) override;
    HRESULT STDMETHODCALLTYPE DragLeave() override;
    // Base: no effect.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* pData, DWORD grfKeyState, POINTL pt,
                                   DWORD* pdwEffect) override;

    // Locks the object for the system and registers it for the window; FALSE when either fails
    // (nothing is then left locked or registered).
    BOOL RegisterTarget(HWND hWnd, const FORMATETC* pFormats, int nFormats);
    void RevokeTarget();
    HWND GetTargetWindow() const { return m_hTargetWnd; }
    BOOL IsAccepted() const { return m_bAccepted; }

  protected:
    std::vector<FORMATETC> m_formats;
    HWND m_hTargetWnd = nullptr;
    BOOL m_bAccepted = FALSE;

  private:
    ULONG m_cRef = 0;
};

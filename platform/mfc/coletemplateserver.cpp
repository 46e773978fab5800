// The automation class factory of a document template and its registry entries.
#include "platform/mfc/coletemplateserver.h"

#include <oaidl.h>

#include <algorithm>
#include <vector>

#include "platform/mfc/cdoctemplate.h"
#include "platform/mfc/cdocument.h"
#include "platform/mfc/coleinit.h"
#include "platform/mfc/cstring.h"

// Lets OLE clients create a template's document through a COM class factory. Each server enters
// itself in a process-wide list when constructed and gets its class and template from
// ConnectTemplate, which must come before the registry entries or a useful registration.
// RegisterAll and RevokeAll walk the list. The factory is reference counted and can outlive its
// server, so the server's destructor cuts the factory's pointer back to it.
IMPLEMENT_DYNAMIC(COleTemplateServer, CObject)

namespace {
std::vector<COleTemplateServer*>& Servers() {
    // Built at first use, so that servers which are global objects can enter themselves whatever
    // order static objects are constructed in.
    static std::vector<COleTemplateServer*> servers;
    return servers;
}

CString ClsidText(REFCLSID clsid) {
    // A GUID in text form is 38 characters and a terminator, so it fits.
    WCHAR wide[64] = {};
    ::StringFromGUID2(clsid, wide, 64);
    char text[64] = {};
    ::WideCharToMultiByte(CP_ACP, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

BOOL SetValue(const CString& key, const CString& value) {
    // RegSetValue writes the key's unnamed value and creates the key when it does not exist.
    return ::RegSetValueA(HKEY_CLASSES_ROOT, key, REG_SZ, value, (DWORD)value.GetLength()) ==
           ERROR_SUCCESS;
}
}  // namespace

class COleTemplateServer::Factory : public IClassFactory {
  public:
    explicit Factory(COleTemplateServer* pServer) : m_pServer(pServer) {}
    virtual ~Factory() = default;
    void Orphan() { m_pServer = nullptr; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override {
        if (!ppv) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IClassFactory)) {
            *ppv = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return (ULONG)InterlockedIncrement(&m_nRef); }
    ULONG STDMETHODCALLTYPE Release() override {
        LONG n = InterlockedDecrement(&m_nRef);
        if (n == 0) delete this;
        return (ULONG)n;
    }
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* pUnkOuter, REFIID riid,
                                             void** ppv) override {
        if (!ppv) return E_POINTER;
        *ppv = nullptr;
        if (pUnkOuter) return CLASS_E_NOAGGREGATION;
        // A client may still hold the factory after its server is gone; Orphan has then nulled the
        // pointer and the call fails here.
        if (!m_pServer || !m_pServer->m_pDocTemplate) return E_UNEXPECTED;
        // A program started for automation shows its window only when the client asks.
        CDocument* pDoc = m_pServer->m_pDocTemplate->OpenDocumentFile(nullptr, AfxOleGetUserCtrl());
        if (!pDoc) return E_OUTOFMEMORY;
        IDispatch* pDispatch = pDoc->GetIDispatch(FALSE);
        if (!pDispatch) return E_NOINTERFACE;
        // This call takes the reference the client will own, for whichever interface it asked for.
        return pDispatch->QueryInterface(riid, ppv);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL fLock) override {
        if (fLock)
            AfxOleLockApp();
        else
            AfxOleUnlockApp();
        return S_OK;
    }

  private:
    // Starts at 1 for the server that creates the factory; its destructor releases that reference.
    LONG m_nRef = 1;
    COleTemplateServer* m_pServer;
};

COleTemplateServer::COleTemplateServer() { Servers().push_back(this); }

COleTemplateServer::~COleTemplateServer() {
    // Revoking comes first so that COM hands out the factory no more. Orphan then covers clients
    // that still hold it, and Release may delete it.
    Revoke();
    if (m_pFactory) {
        m_pFactory->Orphan();
        m_pFactory->Release();
    }
    auto& all = Servers();
    // Leaves the list so that RegisterAll and RevokeAll cannot reach a destroyed server.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void COleTemplateServer::ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate,
                                         BOOL bMultiInstance) {
    m_clsid = clsid;
    m_pDocTemplate = pDocTemplate;
    m_bMultiInstance = bMultiInstance;
}

BOOL COleTemplateServer::UpdateRegistry() {
    if (!m_pDocTemplate) return FALSE;
    CString progId, typeName;
    m_pDocTemplate->GetDocString(progId, CDocTemplate::regFileTypeId);
    m_pDocTemplate->GetDocString(typeName, CDocTemplate::regFileTypeName);
    if (progId.IsEmpty()) return FALSE;
    char exe[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    CString clsid = ClsidText(m_clsid);
    CString classKey = "CLSID\\" + clsid;
    BOOL ok = SetValue(progId, typeName);
    // SetValue stands before the && so that each value is still tried after an earlier one failed;
    // ok ends FALSE if one of them did.
    ok = SetValue(progId + "\\CLSID", clsid) && ok;
    ok = SetValue(classKey, typeName) && ok;
    ok = SetValue(classKey + "\\ProgID", progId) && ok;
    ok = SetValue(classKey + "\\LocalServer32", CString("\"") + exe + "\"") && ok;
    return ok;
}

BOOL COleTemplateServer::Register() {
    // A nonzero cookie means already registered. The factory object is kept after Revoke and used
    // again by the next Register.
    if (m_dwRegister) return TRUE;
    if (!m_pFactory) m_pFactory = new Factory(this);
    DWORD flags = m_bMultiInstance ? REGCLS_SINGLEUSE : REGCLS_MULTIPLEUSE;
    HRESULT hr =
        ::CoRegisterClassObject(m_clsid, m_pFactory, CLSCTX_LOCAL_SERVER, flags, &m_dwRegister);
    // Zero keeps IsRegistered truthful and lets a later call try again.
    if (FAILED(hr)) m_dwRegister = 0;
    return SUCCEEDED(hr);
}

void COleTemplateServer::Revoke() {
    if (!m_dwRegister) return;
    ::CoRevokeClassObject(m_dwRegister);
    // Clearing the cookie makes a second Revoke do nothing, as when the destructor runs after
    // RevokeAll.
    m_dwRegister = 0;
}

BOOL COleTemplateServer::RegisterAll() {
    BOOL ok = TRUE;
    // Servers without a template are passed over and do not count as failures; one failure does
    // not stop the rest.
    for (COleTemplateServer* s : Servers())
        if (s->m_pDocTemplate && !s->Register()) ok = FALSE;
    return ok;
}

void COleTemplateServer::RevokeAll() {
    for (COleTemplateServer* s : Servers()) s->Revoke();
}

// The class factory of a document template for OLE automation: a client's CreateInstance
// makes (or, in a single-document program, takes) the template's document and hands out its
// IDispatch. UpdateRegistry writes the class under HKEY_CLASSES_ROOT.
#pragma once
#include <windows.h>
#include <objbase.h>

#include "platform/mfc/cobject.h"

class CDocTemplate;

class COleTemplateServer : public CObject {
    DECLARE_DYNAMIC(COleTemplateServer)
  public:
    COleTemplateServer();
    ~COleTemplateServer() override;  // revokes the factory

    // With bMultiInstance every client gets a program of its own (the factory serves once).
    void ConnectTemplate(REFCLSID clsid, CDocTemplate* pDocTemplate, BOOL bMultiInstance);
    // HKCR\<type id> (the template's registry type id and name) with its CLSID, and
    // HKCR\CLSID\{clsid} with its ProgID and LocalServer32 (this program, quoted).
    BOOL UpdateRegistry();
    BOOL Register();
    void Revoke();
    BOOL IsRegistered() const { return m_dwRegister != 0; }
    REFCLSID GetClassID() const { return m_clsid; }
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    // Every connected server's factory, as the programs do when started for automation.
    static BOOL RegisterAll();
    static void RevokeAll();

  private:
    class Factory;
    CLSID m_clsid = {};
    CDocTemplate* m_pDocTemplate = nullptr;
    BOOL m_bMultiInstance = FALSE;
    DWORD m_dwRegister = 0;
    Factory* m_pFactory = nullptr;
};

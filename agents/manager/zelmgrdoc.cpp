// The manager's document.
#include "agents/manager/zelmgrdoc.h"

#include "agents/manager/dadidotab.h"
#include "agents/manager/zelmgrview.h"
#include "platform/mfc/coleinit.h"

// Holds an OLE lock from construction to destruction and leaves the question of closing to the tab
// strip of its first view.
IMPLEMENT_DYNCREATE(CZelMgrDoc, COleDocument)

CZelMgrDoc::CZelMgrDoc() {
    EnableCompoundFile();
    EnableAutomation();
    AfxOleLockApp();
}

CZelMgrDoc::~CZelMgrDoc() { AfxOleUnlockApp(); }

BOOL CZelMgrDoc::OnNewDocument() { return COleDocument::OnNewDocument(); }

void CZelMgrDoc::Serialize(CArchive& ar) {
    // The document holds nothing of its own to store: only its items.
    COleDocument::Serialize(ar);
}

// The base is not called, so its save prompt never appears; without a view or strip the answer is
// TRUE.
BOOL CZelMgrDoc::SaveModified() {
    POSITION pos = GetFirstViewPosition();
    auto* view = pos ? dynamic_cast<CZelMgrView*>(GetNextView(pos)) : nullptr;
    DAdidoTab* strip = view ? view->GetTabStrip() : nullptr;
    return strip ? strip->CanLeavePage() : TRUE;
}

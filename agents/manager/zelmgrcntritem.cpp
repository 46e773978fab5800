// The manager's OLE items: placed at a fixed spot, their changes shown in every view.
#include "agents/manager/zelmgrcntritem.h"

#include "agents/manager/zelmgrdoc.h"
#include "agents/manager/zelmgrview.h"

// Ties each inserted object to the manager's own document and view through typed lookups over the
// container base, and turns a change in the object into a refresh of the document's views.
IMPLEMENT_SERIAL(CZelMgrCntrItem, COleClientItem, 1)

CZelMgrCntrItem::CZelMgrCntrItem(CZelMgrDoc* pContainer) : COleClientItem(pContainer) {}

// The cast is unchecked; it rests on the constructor accepting nothing but a CZelMgrDoc.
CZelMgrDoc* CZelMgrCntrItem::GetDocument() const {
    return static_cast<CZelMgrDoc*>(COleClientItem::GetDocument());
}

CZelMgrView* CZelMgrCntrItem::GetActiveView() const {
    return static_cast<CZelMgrView*>(COleClientItem::GetActiveView());
}

void CZelMgrCntrItem::OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) {
    COleClientItem::OnChange(nCode, dwParam);
    if (CZelMgrDoc* doc = GetDocument()) doc->UpdateAllViews(nullptr);
}

// The corners give a 200 by 200 square, whatever size the object has.
void CZelMgrCntrItem::OnGetItemPosition(CRect& rPosition) { rPosition.SetRect(10, 10, 210, 210); }

BOOL CZelMgrCntrItem::OnChangeItemPosition(const CRect& rectPos) {
    return COleClientItem::OnChangeItemPosition(rectPos);
}

void CZelMgrCntrItem::OnDeactivateUI(BOOL bUndoable) {
    COleClientItem::OnDeactivateUI(bUndoable);
    Deactivate();
}

void CZelMgrCntrItem::Serialize(CArchive& ar) { COleClientItem::Serialize(ar); }

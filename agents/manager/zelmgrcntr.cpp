// The manager's view as an OLE container: Insert Object, and the in-place hooks, which act only
// on an item that is in-place active (none is: items are shown out of place).
#include "agents/common/waitcapture.h"
#include "agents/manager/resource.h"
#include "agents/manager/zelmgrcntritem.h"
#include "agents/manager/zelmgrdoc.h"
#include "agents/manager/zelmgrview.h"
#include "platform/mfc/coleinsertdialog.h"
#include "platform/mfc/msgbox.h"

void CZelMgrView::OnInsertObject() {
    COleInsertDialog dlg;
    if (dlg.DoModal() != IDOK) return;
    CWaitCapture wait;
    CZelMgrDoc* doc = static_cast<CZelMgrDoc*>(GetDocument());
    CZelMgrCntrItem* item = doc ? new CZelMgrCntrItem(doc) : nullptr;
    BOOL ok = item && dlg.CreateItem(item);
    // A new object is shown at once; one made from a file or linked is not.
    if (ok && dlg.GetSelectionType() == COleInsertDialog::createNewItem)
        ok = item->DoVerb(OLEIVERB_SHOW, this);
    if (!ok) {
        if (item) item->Delete();
        AfxMessageBox(IDP_FAILED_TO_CREATE);
        return;
    }
    m_pSelection = item;
    doc->UpdateAllViews(nullptr);
}

void CZelMgrView::OnCancelEditCntr() {
    CZelMgrDoc* doc = static_cast<CZelMgrDoc*>(GetDocument());
    COleClientItem* active = doc ? doc->GetInPlaceActiveItem(this) : nullptr;
    if (active) active->Close();
}

void CZelMgrView::OnSetFocus(CWnd* pOldWnd) {
    CZelMgrDoc* doc = static_cast<CZelMgrDoc*>(GetDocument());
    COleClientItem* active = doc ? doc->GetInPlaceActiveItem(this) : nullptr;
    HWND inPlace = active && active->GetItemState() == COleClientItem::activeUIState
                       ? active->GetInPlaceWindow()
                       : nullptr;
    if (inPlace) {
        ::SetFocus(inPlace);
        return;
    }
    CView::OnSetFocus(pOldWnd);
}

void CZelMgrView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    CZelMgrDoc* doc = static_cast<CZelMgrDoc*>(GetDocument());
    if (COleClientItem* active = doc ? doc->GetInPlaceActiveItem(this) : nullptr)
        active->SetItemRects();
}

// CZelMgrCntrItem: an OLE item inserted into the manager's document with Insert Object.
#pragma once
#include "platform/mfc/coleclientitem.h"

class CZelMgrDoc;
class CZelMgrView;

class CZelMgrCntrItem : public COleClientItem {
    DECLARE_SERIAL(CZelMgrCntrItem)
  public:
    explicit CZelMgrCntrItem(CZelMgrDoc* pContainer = nullptr);

    CZelMgrDoc* GetDocument() const;
    CZelMgrView* GetActiveView() const;

    // The base's work, then every view is updated.
    void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam) override;
    void OnGetItemPosition(CRect& rPosition) override;
    BOOL OnChangeItemPosition(const CRect& rectPos) override;
    // The base's work, then the item is deactivated.
    void OnDeactivateUI(BOOL bUndoable) override;
    void Serialize(CArchive& ar) override;
};

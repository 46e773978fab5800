// The manager's document: no data of its own; it keeps the program alive (the OLE lock) while
// it exists and lets the program close only when the current page agrees.
#pragma once
#include "platform/mfc/cdocument.h"

class CZelMgrDoc : public CDocument {
    DECLARE_DYNCREATE(CZelMgrDoc)
  public:
    CZelMgrDoc();
    ~CZelMgrDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    BOOL SaveModified() override;
};

// The manager's document: an OLE container (its items in a compound file) without data of its
// own; it keeps the program alive (the OLE lock) while it exists and lets the program close only
// when the current page agrees.
#pragma once
#include "platform/mfc/coledocument.h"

class CZelMgrDoc : public COleDocument {
    DECLARE_DYNCREATE(CZelMgrDoc)
  public:
    CZelMgrDoc();
    ~CZelMgrDoc() override;

    BOOL OnNewDocument() override;
    void Serialize(CArchive& ar) override;
    BOOL SaveModified() override;
};

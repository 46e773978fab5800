// An edit-view program for the tests: the document's file is the view's text.
#pragma once
#include "docview_fixture.h"

class EditDoc : public CDocument {
    DECLARE_DYNCREATE(EditDoc)
  public:
    CEditView* View() const;
    void Serialize(CArchive& ar) override {
        if (CEditView* view = View()) view->SerializeRaw(ar);
    }
    void DeleteContents() override {
        if (CEditView* view = View()) view->SetWindowText("");
    }
};

class EditTestView : public CEditView {
    DECLARE_DYNCREATE(EditTestView)
  public:
    void OnTextNotFound(LPCSTR lpszFind) override { notFound.push_back(lpszFind); }
    // Printing goes to the application's printer without the dialog; preview opens at the
    // page asked for.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->m_bDirect = TRUE;
        if (pInfo->m_bPreview && previewPage) pInfo->m_nCurPage = previewPage;
        return DoPreparePrinting(pInfo);
    }
    // A header's room kept out of every page's text.
    void AdjustPrintRect(CDC*, CPrintInfo*, CRect& rect) override { rect.top += keepOut; }
    void OnPrintCommand() { OnFilePrint(); }
    void OnPreviewCommand() { OnFilePrintPreview(); }
    std::vector<std::string> notFound;
    UINT previewPage = 0;
    int keepOut = 0;
    DECLARE_MESSAGE_MAP()
};

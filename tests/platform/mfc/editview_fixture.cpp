// The edit-view test program's document and view.
#include "editview_fixture.h"

// Makes the document and view creatable from their runtime classes, routes print and preview, and
// finds the document's first edit view, or null.
IMPLEMENT_DYNCREATE(EditDoc, CDocument)

CEditView* EditDoc::View() const {
    POSITION pos = GetFirstViewPosition();
    return pos ? dynamic_cast<CEditView*>(GetNextView(pos)) : nullptr;
}

IMPLEMENT_DYNCREATE(EditTestView, CEditView)

BEGIN_MESSAGE_MAP(EditTestView, CEditView)
ON_COMMAND(ID_FILE_PRINT, OnPrintCommand)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnPreviewCommand)
END_MESSAGE_MAP()

// The single-document template: the one document and its frame, made once and reused.
#include "platform/mfc/csingledoctemplate.h"

#include "platform/mfc/cdocument.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/cview.h"
#include "platform/mfc/cwinapp.h"
#include "platform/mfc/msgbox.h"

// Serves New and Open for a program that holds one document at a time. OpenDocumentFile reuses the
// document in m_pOnlyDoc or creates one, makes sure it has a frame, then empties or loads it and
// lastly updates the frame. AddDocument and RemoveDocument keep m_pOnlyDoc in step with the base
// class, and the position methods present it as a list of at most one.
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

namespace {
const char kNoDocument[] = "A new document could not be made.";
const char kUntitled[] = "Untitled";
}  // namespace

CSingleDocTemplate::CSingleDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                                       const CRuntimeClass* pFrameClass,
                                       const CRuntimeClass* pViewClass)
    : CDocTemplate(nIDResource, pDocClass, pFrameClass, pViewClass) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    // A document still open when the program ends goes with its template.
    if (m_pOnlyDoc) {
        CDocument* pDoc = m_pOnlyDoc;
        // Cleared first, so that whatever asks for the document during its removal finds none.
        m_pOnlyDoc = nullptr;
        CDocTemplate::RemoveDocument(pDoc);
        if (!pDoc->GetFirstViewPosition()) delete pDoc;
    }
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(m_pOnlyDoc) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& rPos) const {
    // The position is only a non-null mark; the document comes from the member. Setting rPos to
    // null ends a caller's loop after one step.
    CDocument* pDoc = rPos ? m_pOnlyDoc : nullptr;
    rPos = nullptr;
    return pDoc;
}

void CSingleDocTemplate::AddDocument(CDocument* pDoc) {
    CDocTemplate::AddDocument(pDoc);
    m_pOnlyDoc = pDoc;
}

void CSingleDocTemplate::RemoveDocument(CDocument* pDoc) {
    CDocTemplate::RemoveDocument(pDoc);
    if (m_pOnlyDoc == pDoc) m_pOnlyDoc = nullptr;
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* pDocument) {
    CString title;
    if (!GetDocString(title, docName) || title.IsEmpty()) title = kUntitled;
    pDocument->SetTitle(title);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible) {
    CDocument* pDocument = nullptr;
    CFrameWnd* pFrame = nullptr;
    BOOL bCreated = FALSE;
    if (m_pOnlyDoc) {
        pDocument = m_pOnlyDoc;
        // Asked before anything is changed, so a refusal leaves the open document and its frame in
        // place.
        if (!pDocument->SaveModified()) return nullptr;
        POSITION pos = pDocument->GetFirstViewPosition();
        if (pos) pFrame = pDocument->GetNextView(pos)->GetParentFrame();
    } else {
        pDocument = CreateNewDocument();
        if (!pDocument) {
            AfxMessageBox(kNoDocument, MB_ICONEXCLAMATION);
            return nullptr;
        }
        bCreated = TRUE;
    }
    // True for a new document and also for a reused one that has no view left.
    if (!pFrame) {
        // While the frame is made, losing a view must not delete the document.
        BOOL bAutoDelete = pDocument->m_bAutoDelete;
        pDocument->m_bAutoDelete = FALSE;
        pFrame = CreateNewFrame(pDocument, nullptr);
        pDocument->m_bAutoDelete = bAutoDelete;
        if (!pFrame) {
            // Without a frame, nothing else would delete the new document; a reused one stays.
            if (bCreated) delete pDocument;
            return nullptr;
        }
    }
    if (!lpszPathName) {
        SetDefaultTitle(pDocument);
        if (!pDocument->OnNewDocument()) {
            if (bCreated) pFrame->DestroyWindow();  // and the document with it
            return nullptr;
        }
    } else {
        ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        BOOL bWasModified = pDocument->IsModified();
        // With the flag cleared, its state after a failed load tells whether the load touched the
        // contents. The earlier value is put back only if they are untouched.
        pDocument->SetModifiedFlag(FALSE);
        if (!pDocument->OnOpenDocument(lpszPathName)) {
            if (bCreated) {
                pFrame->DestroyWindow();  // and the document with it
            } else if (!pDocument->IsModified()) {
                // The document is as it was.
                pDocument->SetModifiedFlag(bWasModified);
            } else {
                // The failed load spoiled the contents: an empty new document instead.
                SetDefaultTitle(pDocument);
                if (!pDocument->OnNewDocument()) pFrame->DestroyWindow();
            }
            return nullptr;
        }
        // Set only after a successful load, so a failed one does not give the document the new
        // path.
        pDocument->SetPathName(lpszPathName);
    }
    CWinApp* app = AfxGetApp();
    // A main window that is already set is not replaced.
    if (bCreated && app && !app->m_pMainWnd) app->m_pMainWnd = pFrame;
    InitialUpdateFrame(pFrame, pDocument, bMakeVisible);
    return pDocument;
}

// Document templates: the document string, making documents and frames, matching files.
#include "platform/mfc/cdoctemplate.h"

#include "platform/mfc/ccreatecontext.h"
#include "platform/mfc/cdocument.h"
#include "platform/mfc/cframewnd.h"
#include "platform/mfc/msgbox.h"

// Ties one kind of document to the classes and the resource string that make it up. LoadTemplate
// fills the string, which GetDocString cuts into fields and MatchDocType uses for the extension.
// CreateNewDocument makes the document and links it to the template; CreateNewFrame hands a
// document and the view class to the new frame in a creation context. Walks over the documents go
// through GetFirstDocPosition and GetNextDoc, so the derived class decides how they are kept.
IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

namespace {
const char kNoFrame[] = "The window for the document could not be made.";
}  // namespace

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass,
                           const CRuntimeClass* pFrameClass, const CRuntimeClass* pViewClass)
    : m_pDocClass(pDocClass),
      m_pFrameClass(pFrameClass),
      m_pViewClass(pViewClass),
      m_nIDResource(nIDResource) {}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate() {
    if (m_strDocStrings.IsEmpty()) m_strDocStrings.LoadString(m_nIDResource);
}

// Skips one newline per index: with "Main\nSheet\n\nSheets\n.sht", docName starts at 5, ends at 10
// and gives "Sheet". An empty field, here fileNewName, still answers TRUE; regFileTypeId answers
// FALSE and leaves rString empty.
BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const {
    rString.Empty();
    const CString& s = m_strDocStrings;
    int start = 0;
    for (int i = 0; i < (int)index; ++i) {
        int nl = s.Find('\n', start);
        if (nl < 0) return FALSE;
        start = nl + 1;
    }
    int end = s.Find('\n', start);
    rString = end < 0 ? s.Mid(start) : s.Mid(start, end - start);
    return TRUE;
}

void CDocTemplate::AddDocument(CDocument* pDoc) { pDoc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* pDoc) {
    // A document that has since joined another template keeps that link.
    if (pDoc->m_pDocTemplate == this) pDoc->m_pDocTemplate = nullptr;
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch) {
    rpDocMatch = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* pDoc = GetNextDoc(pos);
        if (pDoc->GetPathName().CompareNoCase(lpszPathName) == 0) {
            rpDocMatch = pDoc;
            return yesAlreadyOpen;
        }
    }
    CString ext;
    if (GetDocString(ext, filterExt) && !ext.IsEmpty()) {
        CString path(lpszPathName);
        // Case is ignored, so "B.SHT" fits ".sht"; a path shorter than the extension cannot fit.
        if (path.GetLength() >= ext.GetLength() &&
            path.Right(ext.GetLength()).CompareNoCase(ext) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

CDocument* CDocTemplate::CreateNewDocument() {
    auto* pDoc = dynamic_cast<CDocument*>(m_pDocClass ? m_pDocClass->CreateObject() : nullptr);
    if (!pDoc) return nullptr;
    AddDocument(pDoc);
    return pDoc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther) {
    CCreateContext context;
    context.m_pCurrentFrame = pOther;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* pObject = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* pFrame = dynamic_cast<CFrameWnd*>(pObject);
    if (!pFrame) {
        // An object of the wrong class is freed here, since nothing else holds it; deleting NULL
        // does nothing.
        delete pObject;
        AfxMessageBox(kNoFrame, MB_ICONEXCLAMATION);
        return nullptr;
    }
    if (!pFrame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr,
                           &context)) {
        AfxMessageBox(kNoFrame, MB_ICONEXCLAMATION);
        return nullptr;  // the frame deleted itself
    }
    return pFrame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible) {
    pFrame->InitialUpdateFrame(pDoc, bMakeVisible);
}

// Stops at the first document that refuses; those saved before it stay saved.
BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (!GetNextDoc(pos)->SaveModified()) return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    // The position moves on before the document closes (and may delete itself).
    for (POSITION pos = GetFirstDocPosition(); pos;) GetNextDoc(pos)->OnCloseDocument();
}

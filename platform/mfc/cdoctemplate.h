// A document template: which document, frame and view classes make up one kind of document,
// and its document string (resource nIDResource): "window title\ndocument name\nnew-file
// name\nfilter name\nfilter extension\nregistry type id\nregistry type name".
#pragma once
#include "platform/mfc/ccmdtarget.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/listbase.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
  public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName
    };
    enum Confidence {
        noAttempt,
        maybeAttemptForeign,
        maybeAttemptNative,
        yesAttemptForeign,
        yesAttemptNative,
        yesAlreadyOpen
    };

    ~CDocTemplate() override;

    // The field of the document string; FALSE when the string has no such field.
    virtual BOOL GetDocString(CString& rString, DocStringIndex index) const;
    // Loads the document string (AddDocTemplate does).
    virtual void LoadTemplate();
    UINT GetResourceID() const { return m_nIDResource; }

    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& rPos) const = 0;
    virtual void AddDocument(CDocument* pDoc);
    virtual void RemoveDocument(CDocument* pDoc);
    // How well the file fits: open already, or by its extension.
    virtual Confidence MatchDocType(LPCSTR lpszPathName, CDocument*& rpDocMatch);

    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* pDoc, CFrameWnd* pOther);
    virtual void InitialUpdateFrame(CFrameWnd* pFrame, CDocument* pDoc, BOOL bMakeVisible = TRUE);
    // A new document (NULL) or the file opened in a frame; NULL on failure (reported).
    virtual CDocument* OpenDocumentFile(LPCSTR lpszPathName, BOOL bMakeVisible = TRUE) = 0;
    // A new document's title: the document name, "Untitled" without one.
    virtual void SetDefaultTitle(CDocument* pDocument) = 0;
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL bEndSession);

    // The in-place container resources of an OLE container (kept; in-place activation is not
    // built).
    void SetContainerInfo(UINT nIDOleInPlaceContainer) { m_nIDContainer = nIDOleInPlaceContainer; }
    UINT GetContainerInfo() const { return m_nIDContainer; }

    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;

  protected:
    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);

    UINT m_nIDResource;
    UINT m_nIDContainer = 0;
    CString m_strDocStrings;
};

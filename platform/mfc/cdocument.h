// A document: the data that views show, with its path, title and modified flag, loaded and
// saved through CArchive. A document deletes itself when its last view goes (m_bAutoDelete).
#pragma once
#include "platform/mfc/ccmdtarget.h"
#include "platform/mfc/coblist.h"
#include "platform/mfc/cstring.h"

class CArchive;
class CDocTemplate;
class CException;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
  public:
    CDocument();
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    // Also shown in the captions of the document's frames.
    virtual void SetTitle(LPCSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The full path; the title becomes the file's name. bAddToMRU adds it to the recent files.
    virtual void SetPathName(LPCSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& rPosition) const;
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    // OnUpdate of every view but the sender.
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // Empties the document's data (before a new or loaded document, and when it closes).
    virtual void DeleteContents();
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize; reports a failure and answers FALSE.
    virtual BOOL OnOpenDocument(LPCSTR lpszPathName);
    // Writes through Serialize into "<path>.new", then puts that file in the place of the old
    // one, so that a failed write leaves the old file as it was; reports a failure.
    virtual BOOL OnSaveDocument(LPCSTR lpszPathName);
    // Destroys every frame that shows the document; then it deletes itself (m_bAutoDelete).
    virtual void OnCloseDocument();
    // Asks whether to save a modified document: FALSE when the user cancels or the save fails.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    virtual void PreCloseFrame(CFrameWnd* pFrame);
    virtual void OnChangedViewList();
    // The message box of a failed load or save (none for CUserException, already told).
    virtual void ReportSaveLoadException(LPCSTR lpszPathName, CException* e, BOOL bSaving);
    // The file that loading or saving goes through (a test seam); NULL with *pError set.
    virtual CFile* GetFile(LPCSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    // Saves under the path, or asks for one (the Save As dialog) when it is NULL; with bReplace
    // the document takes the new path.
    virtual BOOL DoSave(LPCSTR lpszPathName, BOOL bReplace = TRUE);
    // Save: to the document's path, or Save As when it has none.
    virtual BOOL DoFileSave();
    virtual void UpdateFrameCounts();

    // The document's own map, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

    void OnFileClose();
    void OnFileSave();
    void OnFileSaveAs();

    BOOL m_bAutoDelete = TRUE;

  protected:
    // Serialize through an archive on the file (CArchive::load or CArchive::store), closed
    // when it is done, under the wait cursor.
    void SerializeThrough(CFile* pFile, UINT nMode);

    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CObList m_viewList;
    BOOL m_bModified = FALSE;

    friend class CDocTemplate;
    DECLARE_MESSAGE_MAP()
};

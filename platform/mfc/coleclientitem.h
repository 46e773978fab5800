// An OLE item inside a COleDocument: an embedded or linked object with its storage, its client
// site and its advise sink, shown out of place with its verbs. In-place activation is not
// offered, so the in-place overridables are called by nothing but the program.
#pragma once
#include <ole2.h>

#include "platform/mfc/carchive.h"
#include "platform/mfc/ccmdtarget.h"
#include "platform/mfc/crect.h"
#include "platform/mfc/cstring.h"

class COleDocument;
class CView;

enum OLE_NOTIFICATION {
    OLE_CHANGED,         // the object's data or view changed
    OLE_SAVED,           // the object saved itself
    OLE_CLOSED,          // the object's server closed it
    OLE_RENAMED,         // a linked object's source was renamed
    OLE_CHANGED_STATE,   // the item's state changed (dwParam: the new state)
    OLE_CHANGED_ASPECT,  // the drawing aspect changed
};

enum OLE_OBJTYPE { OT_UNKNOWN = 0, OT_LINK = 1, OT_EMBEDDED = 2, OT_STATIC = 3 };

class COleClientItem : public CCmdTarget {
    DECLARE_SERIAL(COleClientItem)
  public:
    enum ItemState { emptyState, loadedState, openState, activeState, activeUIState };

    // With a document, the item is added to it (and owned by it).
    explicit COleClientItem(COleDocument* pContainerDoc = nullptr);
    // Releases the object and leaves the document.
    ~COleClientItem() override;

    COleDocument* GetDocument() const { return m_pDocument; }
    ItemState GetItemState() const { return m_nItemState; }
    OLE_OBJTYPE GetType() const { return m_nItemType; }
    DWORD GetItemNumber() const { return m_dwItemNumber; }
    BOOL IsInPlaceActive() const { return m_nItemState >= activeState; }
    // The view the item is active in: none (no in-place activation).
    CView* GetActiveView() const { return nullptr; }
    // The window of an in-place active object; NULL otherwise.
    HWND GetInPlaceWindow();

    // A new object of the class, embedded. FALSE when the class cannot be created.
    BOOL CreateNewItem(REFCLSID clsid, OLERENDER render = OLERENDER_DRAW, CLIPFORMAT cfFormat = 0,
                       LPFORMATETC lpFormatEtc = nullptr);
    // An embedded object made from a file's contents, or a link to the file.
    BOOL CreateFromFile(LPCSTR lpszFileName, OLERENDER render = OLERENDER_DRAW);
    BOOL CreateLinkFromFile(LPCSTR lpszFileName, OLERENDER render = OLERENDER_DRAW);

    // Runs a verb of the object (OLEIVERB_SHOW, OLEIVERB_OPEN, ...) with the view as its
    // window; FALSE when the object refused.
    virtual BOOL DoVerb(LONG nVerb, CView* pView, LPMSG lpMsg = nullptr);
    // The object's server is told to close it (saving it into its storage when changed).
    void Close(OLECLOSE dwCloseOption = OLECLOSE_SAVEIFDIRTY);
    // Lets go of the object; the item is then empty.
    void Release(OLECLOSE dwCloseOption = OLECLOSE_NOSAVE);
    // Releases the object, removes its storage from the document and, with bAutoDelete,
    // deletes the item.
    void Delete(BOOL bAutoDelete = TRUE);
    // Ends in-place activation (nothing to do while none is offered).
    void Deactivate();
    void DeactivateUI();
    // Tells an in-place active object its rectangles (from OnGetItemPosition when NULL).
    void SetItemRects(LPCRECT lpPosRect = nullptr, LPCRECT lpClipRect = nullptr);

    // The object changed, saved, closed...; the base marks the document modified.
    virtual void OnChange(OLE_NOTIFICATION nCode, DWORD dwParam);
    // Where the item is in its view's client area (in-place activation); empty by default.
    virtual void OnGetItemPosition(CRect& rPosition);
    // The object asks to move; the base accepts.
    virtual BOOL OnChangeItemPosition(const CRect& rectPos);
    virtual void OnDeactivateUI(BOOL bUndoable);

    // The item's number and type; without compound files also its storage's bytes. Loading
    // makes the object again from its storage.
    void Serialize(CArchive& ar) override;

    IOleObject* m_lpObject = nullptr;

  protected:
    // The item's storage in the document's root storage ("Embedding <number>"), or in memory.
    BOOL GetItemStorage();
    BOOL OpenItemStorage();
    // Advise sink, container flags and host names once the object exists.
    BOOL FinishCreate(HRESULT hr);
    void ReleaseStorage();
    // Saves the object into its storage; FALSE when it could not.
    BOOL SaveObject();
    CString GetStorageName() const;

    COleDocument* m_pDocument = nullptr;
    IStorage* m_lpStorage = nullptr;
    ILockBytes* m_lpLockBytes = nullptr;  // the storage's memory without compound files
    DWORD m_dwItemNumber = 0;
    ItemState m_nItemState = emptyState;
    OLE_OBJTYPE m_nItemType = OT_UNKNOWN;
    DWORD m_dwConnection = 0;

  private:
    class Site;
    Site* m_pSite;
    friend class COleDocument;
};

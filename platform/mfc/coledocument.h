// A document that contains OLE items (COleClientItem). With compound files on, the document is
// a structured storage: the program's data in the stream "Contents" and each item in a storage
// of its own. In-place activation is not offered: no item is ever in-place active.
#pragma once
#include <objidl.h>

#include "platform/mfc/cdocument.h"

class COleClientItem;

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
  public:
    COleDocument();
    ~COleDocument() override;

    // Called by the program's constructor, before any document is made or opened.
    void EnableCompoundFile(BOOL bEnable = TRUE) { m_bCompoundFile = bEnable; }
    BOOL HasCompoundFile() const { return m_bCompoundFile; }
    // The storage the items' storages live in while the document is open (compound files
    // only): a temporary one, so the document's file is not held open.
    IStorage* GetRootStorage() const { return m_lpRootStg; }

    // The items, in the order they were added. The document owns them.
    virtual void AddItem(COleClientItem* pItem);
    virtual void RemoveItem(COleClientItem* pItem);
    POSITION GetStartPosition() const { return m_items.GetHeadPosition(); }
    COleClientItem* GetNextItem(POSITION& rPosition) const;
    COleClientItem* GetNextClientItem(POSITION& rPosition) const { return GetNextItem(rPosition); }
    int GetItemCount() const { return m_items.GetCount(); }
    // A number no item of the document has had: it names the item's storage.
    DWORD GetNewItemNumber();

    // The item that is in-place active in the view: none, since no item is activated in place.
    virtual COleClientItem* GetInPlaceActiveItem(CWnd* pView);

    BOOL OnNewDocument() override;
    BOOL OnOpenDocument(LPCSTR lpszPathName) override;
    // Compound files are written through "<path>.new", which then takes the old file's place.
    BOOL OnSaveDocument(LPCSTR lpszPathName) override;
    // Closes and deletes every item.
    void DeleteContents() override;
    // The items: their number, then each item (which stores its object's data; in compound
    // files the data is in the item's own storage).
    void Serialize(CArchive& ar) override;

  protected:
    // A fresh temporary root storage (compound files); FALSE when none can be made.
    BOOL MakeRootStorage();
    void ReleaseRootStorage();

    IStorage* m_lpRootStg = nullptr;
    BOOL m_bCompoundFile = FALSE;
    CObList m_items;
    DWORD m_dwNextItemNumber = 1;
};

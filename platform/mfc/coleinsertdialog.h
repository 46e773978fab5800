// The Insert Object dialog of the system's OLE dialogs library: a class to embed anew, or a file
// to embed or link.
#pragma once
#include <windows.h>
#include <oledlg.h>

#include "platform/mfc/cobject.h"
#include "platform/mfc/cstring.h"

class COleClientItem;
class CWnd;

class COleInsertDialog : public CObject {
    DECLARE_DYNAMIC(COleInsertDialog)
  public:
    enum Selection { createNewItem, insertFromFile, linkToFile };

    explicit COleInsertDialog(DWORD dwFlags = IOF_SELECTCREATENEW, CWnd* pParentWnd = nullptr);

    // IDOK, IDCANCEL, or -1 when the dialog could not be shown.
    virtual INT_PTR DoModal();
    UINT GetSelectionType() const;
    REFCLSID GetClassID() const { return m_io.clsid; }
    CString GetPathName() const { return m_szFileName; }
    // Makes the chosen object in the item; FALSE when it cannot be made.
    BOOL CreateItem(COleClientItem* pItem);

    OLEUIINSERTOBJECTA m_io;

  private:
    CWnd* m_pParentWnd;
    char m_szFileName[MAX_PATH] = "";
};

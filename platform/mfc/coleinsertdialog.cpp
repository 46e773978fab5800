// The Insert Object dialog through the system's OLE dialogs library.
#include "platform/mfc/coleinsertdialog.h"

#include "platform/mfc/coleclientitem.h"
#include "platform/mfc/cwnd.h"

// Fills the system dialog's structure, runs the dialog on it and turns the answer into one call on
// a client item. CreateItem belongs after a DoModal that gave IDOK, since it reads the flags,
// class and path the dialog left behind.
IMPLEMENT_DYNAMIC(COleInsertDialog, CObject)

COleInsertDialog::COleInsertDialog(DWORD dwFlags, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
    ZeroMemory(&m_io, sizeof m_io);
    m_io.cbStruct = sizeof m_io;
    m_io.dwFlags = dwFlags;
    m_io.lpszFile = m_szFileName;
    m_io.cchFile = MAX_PATH;
    m_io.iid = IID_IOleObject;
    m_io.oleRender = OLERENDER_DRAW;
}

INT_PTR COleInsertDialog::DoModal() {
    CWnd* parent = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_io.hWndOwner = parent ? parent->m_hWnd : nullptr;
    // Points the dialog at this object's own buffer on each run, even if a caller changed the
    // public m_io; CreateItem reads the path from that buffer.
    m_io.lpszFile = m_szFileName;
    m_io.cchFile = MAX_PATH;
    switch (OleUIInsertObjectA(&m_io)) {
        case OLEUI_OK:
            return IDOK;
        case OLEUI_CANCEL:
            return IDCANCEL;
        default:
            return -1;
    }
}

UINT COleInsertDialog::GetSelectionType() const {
    // The link flag counts only together with the file flag: IOF_CHECKLINK alone still gives
    // createNewItem.
    if (m_io.dwFlags & IOF_SELECTCREATEFROMFILE)
        return (m_io.dwFlags & IOF_CHECKLINK) ? linkToFile : insertFromFile;
    return createNewItem;
}

BOOL COleInsertDialog::CreateItem(COleClientItem* pItem) {
    if (!pItem) return FALSE;
    switch (GetSelectionType()) {
        case linkToFile:
            return pItem->CreateLinkFromFile(m_szFileName);
        case insertFromFile:
            return pItem->CreateFromFile(m_szFileName);
        default:
            return pItem->CreateNewItem(m_io.clsid);
    }
}

// List boxes: item texts and the owner-drawing messages reflected to them.
#include "platform/mfc/clistbox.h"

#include "platform/mfc/itemcontrol.h"

IMPLEMENT_DYNAMIC(CListBox, CWnd)

void CListBox::GetText(int nIndex, CString& rString) const {
    ItemControl_GetText(m_hWnd, LB_GETTEXTLEN, LB_GETTEXT, nIndex, rString);
}

// Owner-drawn controls override these; the defaults draw nothing and keep the order given.
void CListBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CListBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CListBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CListBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CListBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
    return ItemControl_ReflectOwnerDraw(this, message, lParam, pResult);
}

// Combo boxes: item texts and the owner-drawing messages reflected to them.
#include "platform/mfc/ccombobox.h"

#include "platform/mfc/itemcontrol.h"

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

void CComboBox::GetLBText(int nIndex, CString& rString) const {
    ItemControl_GetText(m_hWnd, CB_GETLBTEXTLEN, CB_GETLBTEXT, nIndex, rString);
}

// Owner-drawn controls override these; the defaults draw nothing and keep the order given.
void CComboBox::DrawItem(LPDRAWITEMSTRUCT) {}
void CComboBox::MeasureItem(LPMEASUREITEMSTRUCT) {}
int CComboBox::CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
void CComboBox::DeleteItem(LPDELETEITEMSTRUCT) {}

BOOL CComboBox::OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* pResult) {
    return ItemControl_ReflectOwnerDraw(this, message, lParam, pResult);
}

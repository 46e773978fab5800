// GDI object wrappers: attaching, detaching and the temporary wrappers of foreign handles.
#include "platform/mfc/cgdiobject.h"

#include "platform/mfc/handlemap.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)

namespace {
// Temporary wrappers for objects the program did not create, such as the ones SelectObject
// returns. Stock objects share the map; deleting a stock object is harmless.
HandleMap<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject>& Map() {
    static thread_local HandleMap<CGdiObject, HGDIOBJ, &CGdiObject::m_hObject> map;
    return map;
}
}  // namespace

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) { return Map().FromHandle(hObject); }

void CGdiObject::DeleteTempMap() { Map().DeleteTemp(); }

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    if (!hObject) return FALSE;
    m_hObject = hObject;
    Map().SetPermanent(hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    if (h) Map().RemoveHandle(h);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    return ::DeleteObject(Detach());
}

BOOL CGdiObject::CreateStockObject(int nIndex) { return Attach(::GetStockObject(nIndex)); }

// A GDI object handle owned by the wrapper (deleted with it unless detached).
#pragma once
#include "platform/mfc/cobject.h"

// Wraps one GDI handle per object. Attach enters the pair in a per-thread map that FromHandle
// searches, and DeleteObject detaches first, so the entry is gone before the handle is freed.
class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
  public:
    CGdiObject() = default;
    // Copying is barred because both destructors would delete the same handle.
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    ~CGdiObject() override { DeleteObject(); }

    static CGdiObject* FromHandle(HGDIOBJ hObject);
    static void DeleteTempMap();
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    int GetObject(int nCount, LPVOID lpObject) const {
        return ::GetObject(m_hObject, nCount, lpObject);
    }
    BOOL CreateStockObject(int nIndex);

    HGDIOBJ m_hObject = nullptr;
};

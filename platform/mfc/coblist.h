// A list of object pointers; the list does not own the objects.
#pragma once
#include "platform/mfc/cobject.h"
#include "platform/mfc/listbase.h"

class CObList : public CObject, public ListBase<CObject*> {
    DECLARE_DYNAMIC(CObList)
  public:
    POSITION Find(CObject* searchValue, POSITION startAfter = nullptr) const;
};

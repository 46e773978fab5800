#include "platform/mfc/coblist.h"

IMPLEMENT_DYNAMIC(CObList, CObject)

POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const {
    return FindIf(startAfter, [&](CObject* p) { return p == searchValue; });
}

// Object-pointer lists: their run-time class and search.
#include "platform/mfc/coblist.h"

IMPLEMENT_DYNAMIC(CObList, CObject)

POSITION CObList::Find(CObject* searchValue, POSITION startAfter) const {
    return FindIf(startAfter, [&](CObject* p) { return p == searchValue; });
}

// Text lists: their run-time class and search.
#include "platform/mfc/cstringlist.h"

IMPLEMENT_DYNAMIC(CStringList, CObject)

POSITION CStringList::Find(LPCSTR searchValue, POSITION startAfter) const {
    return FindIf(startAfter, [&](const CString& s) { return s == searchValue; });
}

// A list of texts.
#pragma once
#include "platform/mfc/cobject.h"
#include "platform/mfc/cstring.h"
#include "platform/mfc/listbase.h"

class CStringList : public CObject, public ListBase<CString> {
    DECLARE_DYNAMIC(CStringList)
  public:
    // The first element after `startAfter` (from the head when NULL) equal to the text.
    POSITION Find(LPCSTR searchValue, POSITION startAfter = nullptr) const;
};

// A growable array of DWORD values.
#pragma once
#include "platform/mfc/arraybase.h"

class CDWordArray : public CObject, public ArrayBase<DWORD> {
    DECLARE_DYNAMIC(CDWordArray)
};

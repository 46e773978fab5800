// A growable array of WORD values.
#pragma once
#include "platform/mfc/arraybase.h"

class CWordArray : public CObject, public ArrayBase<WORD> {
    DECLARE_DYNAMIC(CWordArray)
};

// A map from texts to CString values.
#pragma once
#include "platform/mfc/cobject.h"
#include "platform/mfc/mapbase.h"

class CMapStringToString : public CObject, public MapBase<CString> {
    DECLARE_DYNAMIC(CMapStringToString)
};

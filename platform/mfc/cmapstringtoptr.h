// A map from texts to void* values.
#pragma once
#include "platform/mfc/cobject.h"
#include "platform/mfc/mapbase.h"

class CMapStringToPtr : public CObject, public MapBase<void*> {
    DECLARE_DYNAMIC(CMapStringToPtr)
};

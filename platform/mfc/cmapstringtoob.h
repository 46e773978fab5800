// A map from texts to CObject* values.
#pragma once
#include "platform/mfc/cobject.h"
#include "platform/mfc/mapbase.h"

class CMapStringToOb : public CObject, public MapBase<CObject*> {
    DECLARE_DYNAMIC(CMapStringToOb)
};

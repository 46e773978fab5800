#include "agents/common/vbxproperty.h"
// The property reference is all inline; this file keeps the one-pair-per-class layout.

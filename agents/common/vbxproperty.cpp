// The numbered-property reference: reading and writing one property of a control.
#include "agents/common/vbxproperty.h"
// The property reference is all inline; this file keeps the one-pair-per-class layout.

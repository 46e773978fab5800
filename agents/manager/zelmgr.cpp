// The agent manager's one application object.
#include "agents/manager/zelmgrapp.h"

CZelMgrApp theApp;

// The image viewer's table: no viewer until its module registers.
#include "browser/image/viewer.h"

SERVICE_PLAIN_DEFAULTS(ViewerServices, VIEWER_SERVICES)

SERVICE_DEFINE_TABLE(ViewerServices, VIEWER_SERVICES, Viewer_SetServices)

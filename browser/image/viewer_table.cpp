// The image viewer's table: no viewer until its module registers.
#include "browser/image/viewer.h"

namespace {
constexpr ViewerServices Defaults() { return {VIEWER_SERVICES(SERVICE_DEFAULT)}; }
ViewerServices s_table = Defaults();
}  // namespace

SERVICE_SETTER(ViewerServices, VIEWER_SERVICES, Viewer_SetServices)

VIEWER_SERVICES(SERVICE_FORWARD)

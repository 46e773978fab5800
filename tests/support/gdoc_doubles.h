// Stand-ins for the document window's services, which are not built yet.
#pragma once

namespace gdocdoubles {
extern int positioned;  // GDOC_PositionFormControls calls
void Reset();
}  // namespace gdocdoubles

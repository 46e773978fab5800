// Stand-ins for the document window and the toolbar strip, which are not built yet.
#pragma once

struct WindowContext;

namespace viewdoubles {
extern int positioned;   // GDOC_PositionFormControls calls
extern int doc_changed;  // TBar_NotifyDocChanged calls
void Reset();
}  // namespace viewdoubles

// The tables the test programs register in place of the shell and of the modules behind tables,
// so a test sees what its module asks of them. Each recorder puts its entries here at start-up;
// Apply registers them all.
#pragma once
#include "browser/html/map.h"
#include "browser/image/image.h"
#include "browser/image/viewer.h"
#include "browser/net/dcache.h"
#include "browser/net/filewriter.h"
#include "browser/net/spm.h"
#include "browser/services.h"

namespace tables {
ShellServices& Shell();
// What serves in place of the shell where there is none (the engine's tests): entries that
// answer from the settings as they stand. The shell's tests have the shell itself instead.
ShellServices& ShellFallback();
DCacheServices& DCache();
SPMServices& SPM();
FileWriterServices& FileWriter();
ImageServices& Image();
ViewerServices& Viewer();
MapServices& Map();
// The shell's own table under the recording entries (the shell's tests); null for none.
void SetShellBase(const ShellServices* base);
// Registers every table.
void Apply();

// While alive, the recording entries that `clear` empties are set aside, so the shell itself
// (in the shell's tests) or the defaults serve them.
class SetAside {
  public:
    explicit SetAside(void (*clear)(ShellServices&));
    ~SetAside();
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;

  private:
    ShellServices saved_;
};
// The entry groups the recorders fill: the progress stack, the frame, the toolbar strip.
void ProgressEntries(ShellServices& s);
void FrameEntries(ShellServices& s);
void ToolbarEntries(ShellServices& s);
}  // namespace tables

// The shell's tests run the shell's own services under the recording entries of the stand-ins,
// as navora.exe registers them at start-up.
#include "browser/shell/shell_services.h"
#include "support/docwin_doubles.h"
#include "support/tables.h"

static const bool s_registered = [] {
    static const ShellServices shell = Shell_BuildServices();
    tables::SetShellBase(&shell);
    docwindoubles::PlaceAlso(shell.GDOC_PositionFormControls);
    tables::Apply();
    return true;
}();

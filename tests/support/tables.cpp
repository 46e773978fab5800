// The tables of recorders that every test program registers.
#include "support/tables.h"

namespace tables {
// Zero-initialised, so a stand-in may fill them from any file's start-up code.
static ShellServices s_shell;
static ShellServices s_shell_fallback;
static DCacheServices s_dcache;
static SPMServices s_spm;
static FileWriterServices s_filewriter;
static ImageServices s_image;
static ViewerServices s_viewer;
static MapServices s_map;
// Only the pointer is kept, so the table must outlive its use here. Null makes Apply start from
// the fallback table.
static const ShellServices* s_shell_base;

ShellServices& Shell() { return s_shell; }
ShellServices& ShellFallback() { return s_shell_fallback; }
DCacheServices& DCache() { return s_dcache; }
SPMServices& SPM() { return s_spm; }
FileWriterServices& FileWriter() { return s_filewriter; }
ImageServices& Image() { return s_image; }
ViewerServices& Viewer() { return s_viewer; }
MapServices& Map() { return s_map; }
void SetShellBase(const ShellServices* base) { s_shell_base = base; }

void Apply() {
    // The merge works on a copy, so neither the base nor the fallback is changed and each Apply
    // starts afresh from them.
    ShellServices to = s_shell_base ? *s_shell_base : s_shell_fallback;
    const ShellServices* from = &s_shell;
    SHELL_SERVICES(SERVICE_TAKE)
    Shell_SetServices(&to);
    DCache_SetServices(&s_dcache);
    SPM_SetServices(&s_spm);
    FileWriter_SetServices(&s_filewriter);
    Image_SetServices(&s_image);
    Viewer_SetServices(&s_viewer);
    Map_SetServices(&s_map);
}

// The whole recording table is saved before `clear` edits it, and Apply then makes the emptied
// entries take effect.
SetAside::SetAside(void (*clear)(ShellServices&)) : saved_(s_shell) {
    clear(s_shell);
    Apply();
}
// The saved table is put back whole, so recording entries changed during the object's life are
// lost, and nested objects must end in reverse order.
SetAside::~SetAside() {
    s_shell = saved_;
    Apply();
}

// This and the two functions below fit the `clear` parameter of SetAside; they only null entries,
// and registering is left to Apply.
void ProgressEntries(ShellServices& s) {
    s.Progress_Push = nullptr;
    s.Progress_Pop = nullptr;
    s.Progress_SetText = nullptr;
    s.Progress_SetRange = nullptr;
    s.Progress_Update = nullptr;
    s.Progress_GetLevel = nullptr;
    s.Progress_SetLevel = nullptr;
}
void FrameEntries(ShellServices& s) {
    s.Frame_SetTitle = nullptr;
    s.Frame_RefreshCursor = nullptr;
}
void ToolbarEntries(ShellServices& s) {
    s.TBar_NotifyDocChanged = nullptr;
    s.TBar_AnimateGlobe = nullptr;
    s.URLBar_AddToHistory = nullptr;
}
}  // namespace tables

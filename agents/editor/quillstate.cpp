// The editor's program-wide state shared by the frame and the view.
#include "agents/editor/quillstate.h"

#include <cstring>

#include "agents/common/agentmessages.h"

namespace {
// Holds one copy per program of what the frame and view share. Changes raise the recolour flag,
// and the idle work paints and lowers it again.
BOOL g_bRecolour = FALSE;
COLORREF g_crPaint = RGB(0, 0, 0);
HBRUSH g_hbrWindow = nullptr;
LOGFONTA g_lfDisplay = {};
LOGFONTA g_lfPrinter = {};

// Deletes the last brush when static objects are destroyed at exit.
struct BrushOwner {
    ~BrushOwner() {
        if (g_hbrWindow) ::DeleteObject(g_hbrWindow);
    }
} g_brushOwner;
}  // namespace

BOOL QuillNeedsRecolour() { return g_bRecolour; }
void QuillSetRecolour(BOOL bRecolour) { g_bRecolour = bRecolour; }

COLORREF QuillGetPaintColour() { return g_crPaint; }
void QuillSetPaintColour(COLORREF colour) { g_crPaint = colour; }

HBRUSH QuillGetWindowBrush() { return g_hbrWindow; }
void QuillSetWindowBrush(HBRUSH hBrush) {
    // Setting the same brush again must not delete it.
    if (g_hbrWindow && g_hbrWindow != hBrush) ::DeleteObject(g_hbrWindow);
    g_hbrWindow = hBrush;
}

UINT QuillTooltipActivatedMessage() { return AgentMessage(AgentMsgTooltipActivated); }

LOGFONTA& QuillDisplayFont() { return g_lfDisplay; }
LOGFONTA& QuillPrinterFont() { return g_lfPrinter; }

void QuillSetStoredFont(LOGFONTA& lf, LPCSTR lpszFace, int nHeight) {
    std::memset(&lf, 0, sizeof lf);
    lf.lfHeight = nHeight;
    // Cuts a longer face name to 31 characters plus the terminator.
    if (lpszFace) ::lstrcpynA(lf.lfFaceName, lpszFace, LF_FACESIZE);
}

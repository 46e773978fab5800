// The view's settings in the Editor record: read when the view is made, written when the
// program closes.
#include "agents/common/regcomponent.h"
#include "agents/editor/mainframe.h"
#include "agents/editor/placement.h"
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "agents/editor/resource.h"

namespace {
// Keeps the view's options, both fonts and the frame's placement in the "Editor" registry record.
// Loading and saving share the property names, so a name changed on one side must change on the
// other. Switches are stored as "1" or "0", and a missing value or other text reads as off. The
// frame's place and its bars' visibility are only written here, not read back.
BOOL IsOn(const CRegComponent& record, LPCSTR lpszName) {
    CString value;
    return record.GetStringProperty(lpszName, value) && value == "1";
}

void SetSwitch(CRegComponent& record, LPCSTR lpszName, BOOL bOn) {
    record.SetStringProperty(lpszName, bOn ? "1" : "0");
}

// A tab narrower than one character (a missing value reads as 0) would not advance.
const int kMinTabStops = 4;
}  // namespace

void CQuillView::LoadSettings() {
    CRegComponent record("Editor", IDS_AGENT_ROOT, TRUE);
    // A record that does not load leaves the members and both fonts as they were.
    if (!record.Load()) return;
    int tabStops = 0;
    record.GetIntProperty("tabstops", tabStops);
    // A stored 2 becomes 4 and 8 stays 8; there is no upper limit.
    m_nTabStops = tabStops < kMinTabStops ? kMinTabStops : tabStops;
    m_bWordWrap = IsOn(record, "wordwrap");
    m_bColorCode = IsOn(record, "colorcode");
    m_bSyntaxOnExit = IsOn(record, "syntaxonexit");
    m_bTypeAhead = IsOn(record, "typeahead");
    m_bAutoMatch = IsOn(record, "parenthesis");
    CString face;
    int height = 0;
    record.GetStringProperty("fontface", face);
    record.GetIntProperty("fontheight", height);
    QuillSetStoredFont(QuillDisplayFont(), face, height);
    // Cleared so that the display font's values cannot carry over to the printer font when its
    // properties are missing.
    face.Empty();
    height = 0;
    record.GetStringProperty("pfontface", face);
    record.GetIntProperty("pfontheight", height);
    QuillSetStoredFont(QuillPrinterFont(), face, height);
}

void CQuillView::SaveSettings() {
    CRegComponent record("Editor", IDS_AGENT_ROOT, TRUE);
    if (!record.Load()) return;
    record.SetIntValue("tabstops", m_nTabStops);
    SetSwitch(record, "wordwrap", m_bWordWrap);
    SetSwitch(record, "colorcode", m_bColorCode);
    SetSwitch(record, "syntaxonexit", m_bSyntaxOnExit);
    SetSwitch(record, "typeahead", m_bTypeAhead);
    SetSwitch(record, "parenthesis", m_bAutoMatch);
    record.SetStringProperty("fontface", QuillDisplayFont().lfFaceName);
    record.SetIntValue("fontheight", (int)QuillDisplayFont().lfHeight);
    record.SetStringProperty("pfontface", QuillPrinterFont().lfFaceName);
    record.SetIntValue("pfontheight", (int)QuillPrinterFont().lfHeight);
    CMainFrame* pFrame = GetMainFrame();
    if (pFrame) {
        // The restored place, so an editor closed minimised or maximised comes back normal.
        RECT rect = QuillNormalRect(pFrame->m_hWnd);
        // Stored as size and top left corner: a frame from (100, 50) to (740, 530) gives poscx 640
        // and poscy 480.
        record.SetIntValue("poscy", rect.bottom - rect.top);
        record.SetIntValue("poscx", rect.right - rect.left);
        record.SetIntValue("posy", rect.top);
        record.SetIntValue("posx", rect.left);
        // Tests the bar's own style bit, which stays set while the parent frame is hidden;
        // IsWindowVisible would report such a bar as hidden.
        SetSwitch(record, "mainbar", (pFrame->GetFamilyBar().GetStyle() & WS_VISIBLE) != 0);
        SetSwitch(record, "primbar", (pFrame->GetPrimitiveBar().GetStyle() & WS_VISIBLE) != 0);
    }
    record.Save();
}

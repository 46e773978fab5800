// The page dialog base: creation as a child of the strip, placing, the unsupported controls,
// the page font settings and the font dialog.
#include "agents/manager/tabdlgs.h"

#include "agents/common/agentmessages.h"
#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/manager/spreadctrl.h"
#include "platform/mfc/cfontdialog.h"

// Runs a modeless page from creation to deletion, with its values and font settings in between.
// CreatePage makes the window, OnInitDialog reads the page's properties inside that call, and
// PostNcDestroy deletes the object with its window, so a page lives on the heap. CanLeave and
// TakeValues share m_bExchanging, which keeps a control's change from starting a second exchange
// inside the first. ChooseFont stores the settings that GetFontSettings reads and
// ApplyFontSettings passes to a grid; their names begin with m_strPrefix, so the prefix must be
// set before CreatePage.
IMPLEMENT_DYNAMIC(CTabDlgs, CDialog)

namespace {
const UINT g_nRegistryChangedMsg = AgentMessage(AgentMsgRegistryChanged);
const DWORD kHelpControlBase = 0x50000;
}  // namespace

BEGIN_MESSAGE_MAP(CTabDlgs, CDialog)
ON_MESSAGE(WM_HELPHITTEST, OnHelpHitTest)
ON_REGISTERED_MESSAGE(g_nRegistryChangedMsg, OnRegistryChanged)
END_MESSAGE_MAP()

CTabDlgs::CTabDlgs(UINT nIDTemplate, CWnd* pParentWnd)
    : CDialog(nIDTemplate, pParentWnd), m_nIDTemplate(nIDTemplate) {}

BOOL CTabDlgs::CreatePage() {
    // The flag spans Create because OnInitDialog runs inside it, and a window that dies there
    // reaches PostNcDestroy before Create has returned to this object.
    m_bCreating = TRUE;
    m_bDestroyedInCreate = FALSE;
    BOOL ok = Create(m_nIDTemplate, m_pParentWnd);
    m_bCreating = FALSE;
    if (ok && m_hWnd) return TRUE;
    if (m_hWnd) CWnd::DestroyWindow();
    return FALSE;
}

void CTabDlgs::PostNcDestroy() {
    // A dialog that ends while it is being made is deleted by its maker.
    if (m_bCreating) {
        m_bDestroyedInCreate = TRUE;
        return;
    }
    delete this;
}

BOOL CTabDlgs::OnInitDialog() {
    CDialog::OnInitDialog();
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    int unsupported = 0;
    mgr.GetIntProperty("unsupported", unsupported);
    if (unsupported) {
        // Controls the templates hide come out.
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child;
             child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child)) ::ShowWindow(child, SW_SHOW);
        }
    }
    CString face;
    // A missing or empty face, or a size of 0 or less, leaves the member's default in place.
    if (mgr.GetStringProperty(m_strPrefix + "FontName", face) && !face.IsEmpty())
        m_strFaceName = face;
    int size = 0;
    if (mgr.GetIntProperty(m_strPrefix + "FontSize", size) && size > 0) m_nFontSize = size;
    UpdateData(FALSE);
    return TRUE;
}

// Enter arrives here as IDOK. The base would call EndDialog, which hides a modeless dialog without
// destroying it, so the page would vanish from its strip.
void CTabDlgs::OnOK() {}

void CTabDlgs::OnCancel() {
    if (CWnd* parent = GetParent()) parent->SetFocus();
}

// CDialog would offer an unhandled command to the parent, and the parent strip hands its commands
// to this page, so the two would call each other without end.
BOOL CTabDlgs::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    // The strip routes to its page; the page does not route back.
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CTabDlgs::PlaceInRect(const CRect& rect) {
    if (!m_hWnd) return FALSE;
    MoveWindow(rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
    return TRUE;
}

void CTabDlgs::OnTick() {}

void CTabDlgs::RefreshControls() { UpdateData(FALSE); }

BOOL CTabDlgs::CanLeave() {
    m_bExchanging = TRUE;
    BOOL ok = UpdateData(TRUE);
    m_bExchanging = FALSE;
    return ok;
}

BOOL CTabDlgs::TakeValues() {
    // A message box shown by a failed validation moves the focus, and the change this causes can
    // come back here while UpdateData is still running.
    if (m_bExchanging) return FALSE;
    m_bExchanging = TRUE;
    BOOL ok = UpdateData(TRUE);
    m_bExchanging = FALSE;
    return ok;
}

void CTabDlgs::GetFontSettings(CString& face, int& size, long& colour, int& style) {
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    face.Empty();
    mgr.GetStringProperty(m_strPrefix + "fontname", face);
    mgr.GetIntProperty(m_strPrefix + "fontsize", size);
    mgr.GetLongProperty(m_strPrefix + "fontcolor", colour);
    mgr.GetIntProperty(m_strPrefix + "fontstyle", style);
}

void CTabDlgs::ApplyFontSettings(CSpreadCtrl& grid) {
    CString face;
    int size = 0, style = 0;
    long colour = 0;
    GetFontSettings(face, size, colour, style);
    grid.ApplyFont(face, size, (COLORREF)colour, style);
}

void CTabDlgs::ChooseFont() {
    LOGFONTA lf = {};
    CFontDialog dlg(nullptr, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    // The constructor got no LOGFONT, so the initialising flag is set by hand and m_lf is filled
    // before DoModal.
    dlg.m_cf.Flags |= CF_INITTOLOGFONTSTRUCT | CF_ANSIONLY | CF_FORCEFONTEXIST;
    CString face;
    int size = 0, style = 0;
    long colour = 0;
    GetFontSettings(face, size, colour, style);
    lstrcpynA(lf.lfFaceName, face, LF_FACESIZE);
    dlg.m_cf.rgbColors = (COLORREF)colour;
    // The dialog counts in tenths of a point, so 9 points go in as 90 and are divided by 10 on
    // return.
    dlg.m_cf.iPointSize = size * 10;
    // Points become pixels at 96 per inch: 9 gives 12, and 8 gives 10 because the division drops
    // the fraction.
    lf.lfHeight = size * 4 / 3;
    lf.lfWeight = (style & 1) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (BYTE)(style & 2);
    lf.lfUnderline = (BYTE)(style & 8);
    lf.lfStrikeOut = (BYTE)(style & 4);
    lf.lfCharSet = 0;
    dlg.m_lf = lf;
    if (dlg.DoModal() != IDOK) return;
    m_strFaceName = dlg.GetFaceName();
    m_nFontSize = dlg.GetSize() / 10;
    int chosen = (dlg.GetWeight() == FW_BOLD ? 1 : 0) | (dlg.IsItalic() ? 2 : 0) |
                 (dlg.IsStrikeOut() ? 4 : 0) | (dlg.IsUnderline() ? 8 : 0);
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    mgr.SetStringProperty(m_strPrefix + "fontname", m_strFaceName);
    mgr.SetIntValue(m_strPrefix + "fontsize", m_nFontSize);
    mgr.SetLongValue(m_strPrefix + "fontcolor", (long)dlg.GetColor());
    mgr.SetIntValue(m_strPrefix + "fontstyle", chosen);
    mgr.Save();
    UpdateData(FALSE);
}

LRESULT CTabDlgs::OnHelpHitTest(WPARAM, LPARAM lParam) {
    // The casts to short keep negative coordinates negative.
    POINT pt = {(short)LOWORD(lParam), (short)HIWORD(lParam)};
    HWND child = ::ChildWindowFromPointEx(m_hWnd, pt, CWP_SKIPINVISIBLE);
    if (!child || child == m_hWnd) return 0;
    int id = ::GetDlgCtrlID(child);
    // Ids 0, -1 and 0xFFFF identify no particular control and give no help. Control 1001 (0x3E9)
    // gives 0x503E9.
    return id != 0 && id != -1 && id != 0xFFFF ? (LRESULT)(kHelpControlBase + id) : 0;
}

LRESULT CTabDlgs::OnRegistryChanged(WPARAM, LPARAM) { return 0; }

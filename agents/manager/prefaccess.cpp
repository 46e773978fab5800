// The Access preferences sub-page.
#include "agents/manager/prefaccess.h"

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/resource.h"
#include "platform/mfc/ddx.h"

IMPLEMENT_DYNAMIC(CPreferencesAccess, CTabDlgs)
IMPLEMENT_DYNAMIC(CVPreferencesAccess, CVTabDlgs)

BEGIN_MESSAGE_MAP(CPreferencesAccess, CTabDlgs)
ON_BN_CLICKED(IDC_ACCESS_TRACE, OnAccessTrace)
ON_CBN_SELCHANGE(IDC_ACCESS_TYPE, OnColorType)
ON_CBN_SELCHANGE(IDC_ACCESS_COLOR, OnColor)
ON_BN_CLICKED(IDC_ACC_FONT, OnFont)
END_MESSAGE_MAP()

namespace {
// The colour types in the combo's order: window, grey text, highlight, highlighted text.
const struct {
    UINT nIDName;
    const char* suffix;
} kColorTypes[] = {{IDS_COLOR_WINDOW, "win"},
                   {IDS_COLOR_GRAY_TEXT, "gtx"},
                   {IDS_COLOR_SELECTION, "hlt"},
                   {IDS_COLOR_SELECTED_TEXT, "htt"}};
// Bounds both ColorProperty and the loop that fills the combo, so a row added to the table needs
// this number raised too.
const int kColorTypeCount = 4;
}  // namespace

CPreferencesAccess::CPreferencesAccess(CWnd* pParentWnd) : CTabDlgs(IDD_PREF_ACCESS, pParentWnd) {}

// Type 2 gives "accclrhlt". An index outside the table, such as the -1 of an empty selection,
// gives an empty name.
CString CPreferencesAccess::ColorProperty(int nType) {
    if (nType < 0 || nType >= kColorTypeCount) return CString();
    return CString("accclr") + kColorTypes[nType].suffix;
}

BOOL CPreferencesAccess::OnInitDialog() {
    // Set before the base's OnInitDialog, so that the prefix is already in place when that runs.
    m_strPrefix = "acc";
    CTabDlgs::OnInitDialog();
    m_cbColor.AttachAndFill(IDC_ACCESS_COLOR, this);
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    mgr.GetIntProperty("acctrace", m_bTrace);
    // A stored value such as 5 becomes 1, because DDX_Check knows only the states 0 to 2.
    m_bTrace = m_bTrace != 0;
    m_cbType.SubclassDlgItem(IDC_ACCESS_TYPE, this);
    for (int i = 0; i < kColorTypeCount; ++i) {
        CString name;
        name.LoadString(kColorTypes[i].nIDName);
        // A COLORREF of 0 is black; that is what the type keeps if the property call writes
        // nothing.
        long colour = 0;
        mgr.GetLongProperty(ColorProperty(i), colour);
        int item = m_cbType.AddString(name);
        // Each type carries its current colour as item data, where SelectTypeColor finds it.
        // OnColor takes the item's index as the type, so the combo has to keep the table's order
        // and must not sort.
        m_cbType.SetItemData(item, (DWORD_PTR)colour);
    }
    m_cbType.SetCurSel(0);
    // Setting a selection from code sends no CBN_SELCHANGE, so the colour combo is brought into
    // line by hand.
    SelectTypeColor();
    UpdateData(FALSE);
    return TRUE;
}

void CPreferencesAccess::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_ACCESS_TRACE, m_bTrace);
    DDX_Text(pDX, IDC_ACC_FONT_NAME, m_strFaceName);
    DDX_Text(pDX, IDC_ACC_FONT_SIZE, m_nFontSize);
}

void CPreferencesAccess::SelectTypeColor() {
    int type = m_cbType.GetCurSel();
    if (type < 0) return;
    m_cbColor.SetCurSel(m_cbColor.FindColor((COLORREF)m_cbType.GetItemData(type)));
}

void CPreferencesAccess::OnAccessTrace() {
    // When TakeValues answers FALSE, the record is left as it was.
    if (!TakeValues()) return;
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.SetIntProperty("acctrace", m_bTrace ? 1 : 0);
}

void CPreferencesAccess::OnColorType() { SelectTypeColor(); }

void CPreferencesAccess::OnColor() {
    int type = m_cbType.GetCurSel(), item = m_cbColor.GetCurSel();
    // With nothing selected in either combo there is no property to name or no colour to store.
    if (type < 0 || item < 0) return;
    COLORREF colour = (COLORREF)m_cbColor.GetItemData(item);
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.SetLongProperty(ColorProperty(type), (long)colour);
    // Keeps the type's item data equal to what was just stored. Without this, choosing another
    // type and coming back would show the old colour.
    m_cbType.SetItemData(type, colour);
}

void CPreferencesAccess::OnFont() { ChooseFont(); }

CVPreferencesAccess::CVPreferencesAccess(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_ACCESS_ACTIVE;
    m_nInactivePicture = IDB_ACCESS_INACTIVE;
}

BOOL CVPreferencesAccess::Show() {
    // A new page is made only when the base answers FALSE. The dialog gets the tab strip as its
    // parent.
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    return MakePageDialog(new CPreferencesAccess(m_pTabStrip));
}

BOOL CVPreferencesAccess::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    return DestroyPageDialog();
}

// The Agents preferences sub-page.
#include "agents/manager/prefagents.h"

#include <new>

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/common/registrykey.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/resource.h"
#include "agents/manager/spinlibrary.h"
#include "platform/mfc/cfiledialog.h"
#include "platform/mfc/ddx.h"
#include "platform/mfc/msgbox.h"

IMPLEMENT_DYNAMIC(CPreferencesAgents, CTabDlgs)
IMPLEMENT_DYNAMIC(CVPreferencesAgents, CVTabDlgs)

BEGIN_MESSAGE_MAP(CPreferencesAgents, CTabDlgs)
ON_CBN_SELCHANGE(IDC_CONTENT_TYPE, OnContentType)
ON_BN_CLICKED(IDC_BROWSE_VIEWER, OnBrowseViewer)
ON_BN_CLICKED(IDC_SKIP_FIRST, OnSkipFirst)
ON_EN_KILLFOCUS(IDC_MAX_DESTINATIONS, OnMaxDestinationsKillFocus)
ON_CBN_SELCHANGE(IDC_MODIFIER_KEY, OnModifierKey)
ON_CBN_SELCHANGE(IDC_KEY_ACTION, OnKeyAction)
ON_BN_CLICKED(IDC_AGT_FONT, OnFont)
END_MESSAGE_MAP()

namespace {
// The spin control and the check in DoDataExchange both use these limits, so arrows and typed
// numbers keep the same range.
const int kMinDestinations = 1, kMaxDestinations = 100;
// This table and the one below run in parallel: the combo's index picks the registry name here and
// the label there. A new type also needs the bound in ContentType raised.
const char* const kContentTypes[] = {"text/plain", "text/html"};
const UINT kContentTypeNames[] = {IDS_TYPE_TEXT_PLAIN, IDS_TYPE_TEXT_HTML};
// Also in step with the labels below. KeyProperty and the loop in OnInitDialog both count three
// keys.
const char* const kKeyProperties[] = {"nomodkey", "ctrlkey", "shiftkey"};
const UINT kKeyNames[] = {IDS_KEY_NONE, IDS_KEY_CTRL, IDS_KEY_SHIFT};
const struct {
    UINT nIDName;
    // The command's number is what gets stored for a key, so changing the value of one of these
    // ids would change the meaning of stored settings.
    UINT nCommand;
} kActions[] = {{IDS_ACTION_NONE, 0},
                {IDS_ACTION_LAUNCHES, ID_AGENT_LAUNCH},
                {IDS_ACTION_EDITS, ID_AGENT_EDIT},
                {IDS_ACTION_REMOVES, ID_AGENT_REMOVE}};

CString ContentTypeRoot() {
    return LoadAgentString(IDS_AGENT_ROOT, kAgentRootKey) + "\\Content-Type";
}
}  // namespace

// An index out of range, such as the -1 of an empty selection, gives an empty name instead of
// reading beyond the table.
LPCSTR CPreferencesAgents::KeyProperty(int nKey) {
    return nKey >= 0 && nKey < 3 ? kKeyProperties[nKey] : "";
}

LPCSTR CPreferencesAgents::ContentType(int nType) {
    return nType >= 0 && nType < 2 ? kContentTypes[nType] : "";
}

CPreferencesAgents::CPreferencesAgents(CWnd* pParentWnd) : CTabDlgs(IDD_PREF_AGENTS, pParentWnd) {
    // Loaded before the dialog's window exists and held until the destructor.
    m_hSpin = LoadSpinLibrary();
    CRegistryKey types(IDS_AGENT_ROOT);
    // The key is opened only to see whether it is there. When it is not, the user is told and the
    // page is still made.
    if (types.Open("Content-Type") != ERROR_SUCCESS)
        AfxMessageBox("unable to get Viewer preferences");
}

CPreferencesAgents::~CPreferencesAgents() {
    // The handle may be null when the library did not load; then there is nothing to release.
    if (m_hSpin) ::FreeLibrary(m_hSpin);
}

BOOL CPreferencesAgents::OnInitDialog() {
    m_strPrefix = "agt";
    CTabDlgs::OnInitDialog();
    CRegComponent launcher("Launcher", IDS_AGENT_ROOT);
    launcher.Load();
    launcher.GetIntProperty("maxdest", m_nDestinations);
    launcher.GetIntProperty("persist", m_bSkipFirst);
    // Any value but 0 becomes 1, a state the check box can show.
    m_bSkipFirst = m_bSkipFirst != 0;
    m_cbKey.SubclassDlgItem(IDC_MODIFIER_KEY, this);
    m_cbAction.SubclassDlgItem(IDC_KEY_ACTION, this);
    m_cbType.SubclassDlgItem(IDC_CONTENT_TYPE, this);
    m_editViewer.SubclassDlgItem(IDC_VIEWER, this);
    // No names have been added to the combos yet, so the selections are set further down, after
    // the filling.
    UpdateData(FALSE);
    m_editDestinations.SubclassDlgItem(IDC_MAX_DESTINATIONS, this, CNumericEdit::Digits);
    AttachSpin(this, IDC_MAX_DESTINATIONS_SPIN, m_editDestinations, m_nDestinations,
               kMinDestinations, kMaxDestinations);

    for (UINT id : kContentTypeNames) {
        CString name;
        name.LoadString(id);
        m_cbType.AddString(name);
    }
    // Sets the member and the combo together, so that a later exchange starts from the same index.
    m_cbType.SetCurSel(m_nType = 0);
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    for (int i = 0; i < 3; ++i) {
        CString name;
        name.LoadString(kKeyNames[i]);
        // 0 is the command of the "none" action, so a key whose property writes nothing shows that
        // action.
        int command = 0;
        mgr.GetIntProperty(kKeyProperties[i], command);
        int item = m_cbKey.AddString(name);
        // The key's command travels as item data. SelectKeyAction compares it with the action
        // items, which carry their commands in the same way.
        m_cbKey.SetItemData(item, (DWORD_PTR)command);
    }
    for (const auto& action : kActions) {
        CString name;
        name.LoadString(action.nIDName);
        int item = m_cbAction.AddString(name);
        m_cbAction.SetItemData(item, action.nCommand);
    }
    m_cbKey.SetCurSel(m_nKey = 0);
    // Runs after both combos are filled, since it searches the action items for the first key's
    // command.
    SelectKeyAction();
    ShowViewer();
    return TRUE;
}

void CPreferencesAgents::DoDataExchange(CDataExchange* pDX) {
    DDX_CBIndex(pDX, IDC_CONTENT_TYPE, m_nType);
    DDX_Text(pDX, IDC_VIEWER, m_strViewer);
    // A DDV check has to follow the DDX line of its own field, because a failed check puts the
    // focus back on the control exchanged last.
    DDV_MaxChars(pDX, m_strViewer, 255);
    DDX_Check(pDX, IDC_SKIP_FIRST, m_bSkipFirst);
    DDX_Text(pDX, IDC_MAX_DESTINATIONS, m_nDestinations);
    // 1 and 100 pass; 0 and 101 fail the exchange.
    DDV_MinMaxInt(pDX, m_nDestinations, kMinDestinations, kMaxDestinations);
    DDX_CBIndex(pDX, IDC_MODIFIER_KEY, m_nKey);
    DDX_Text(pDX, IDC_AGT_FONT_NAME, m_strFaceName);
    DDX_Text(pDX, IDC_AGT_FONT_SIZE, m_nFontSize);
}

// Reads the record of the selected type anew at each call. When it holds neither path nor
// component the field is left empty, without asking GetProgramPath to build a name from nothing.
void CPreferencesAgents::ShowViewer() {
    CRegComponent viewer(ContentType(m_cbType.GetCurSel()), ContentTypeRoot());
    viewer.Load();
    m_strViewer = viewer.GetPath().IsEmpty() && viewer.GetComponent().IsEmpty()
                      ? CString()
                      : viewer.GetProgramPath();
    m_editViewer.SetWindowText(m_strViewer);
}

void CPreferencesAgents::OnContentType() {
    // The current input has to be accepted first; otherwise the viewer shown stays as it is.
    if (!TakeValues()) return;
    ShowViewer();
}

void CPreferencesAgents::OnBrowseViewer() {
    CFileDialog dlg(TRUE, "exe", nullptr,
                    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR,
                    "Viewer (*.exe) |*.exe||", this);
    dlg.m_ofn.lpstrTitle = "Browse for Viewer";
    if (dlg.DoModal() != IDOK) return;
    CString path = dlg.GetPathName();
    // The choice appears in the field before it is saved. A failed save is reported below, but the
    // new text stays on the page.
    m_editViewer.SetWindowText(path);
    m_strViewer = path;
    BOOL saved = FALSE;
    try {
        CRegComponent viewer(ContentType(m_cbType.GetCurSel()), ContentTypeRoot());
        // Loading comes before the two setters, so the loaded values cannot replace the new ones.
        viewer.Load();
        int slash = path.ReverseFind('\\');
        // For "C:\Tools\view.exe" the last backslash is at 8, so Left(9) gives "C:\Tools\" with
        // its backslash, and the file name goes into the component. Without any backslash the -1
        // becomes Left(0), an empty path.
        viewer.SetPath(path.Left(slash + 1));
        viewer.SetComponent(dlg.GetFileName());
        saved = viewer.Save();
    } catch (const std::bad_alloc&) {
        // Running out of memory counts as a failed save, so the user gets the same message and the
        // page stays open.
        saved = FALSE;
    }
    if (!saved) AfxMessageBox("unable to update Viewer");
}

void CPreferencesAgents::OnSkipFirst() {
    if (!TakeValues()) return;
    CRegComponent launcher("Launcher", IDS_AGENT_ROOT);
    launcher.SetIntProperty("persist", m_bSkipFirst ? 1 : 0);
}

// Stored when the field is left, not at each keystroke, so a half-typed number does not reach the
// record. A refused value is not stored either.
void CPreferencesAgents::OnMaxDestinationsKillFocus() {
    if (!TakeValues()) return;
    CRegComponent launcher("Launcher", IDS_AGENT_ROOT);
    launcher.SetIntProperty("maxdest", m_nDestinations);
}

void CPreferencesAgents::SelectKeyAction() {
    int key = m_cbKey.GetCurSel();
    if (key < 0) return;
    DWORD_PTR command = m_cbKey.GetItemData(key);
    // The -1 stays when no action carries the key's command, and SetCurSel(-1) then shows the
    // action combo without a selection.
    int found = -1;
    for (int i = 0; i < m_cbAction.GetCount(); ++i)
        if (m_cbAction.GetItemData(i) == command) found = i;
    m_cbAction.SetCurSel(found);
}

// Only the display follows the key; nothing is stored until an action is chosen.
void CPreferencesAgents::OnModifierKey() {
    m_nKey = m_cbKey.GetCurSel();
    SelectKeyAction();
}

void CPreferencesAgents::OnKeyAction() {
    int key = m_cbKey.GetCurSel(), action = m_cbAction.GetCurSel();
    if (key < 0 || action < 0) return;
    DWORD_PTR command = m_cbAction.GetItemData(action);
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    // The key picks the property and the action gives its value: with Ctrl selected, "Launches"
    // stores ID_AGENT_LAUNCH under "ctrlkey".
    mgr.SetIntProperty(KeyProperty(key), (int)command);
    // Keeps the key's item data equal to the record, so that coming back to this key shows the new
    // action without another read.
    m_cbKey.SetItemData(key, command);
}

void CPreferencesAgents::OnFont() { ChooseFont(); }

CVPreferencesAgents::CVPreferencesAgents(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_AGENTS_ACTIVE;
    m_nInactivePicture = IDB_AGENTS_INACTIVE;
}

BOOL CVPreferencesAgents::Show() {
    // The page is built only when the base answers FALSE, so its constructor, which loads the spin
    // library and checks the Content-Type key, runs then and not with the tab itself.
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    return MakePageDialog(new CPreferencesAgents(m_pTabStrip));
}

BOOL CVPreferencesAgents::Hide() {
    // The page dialog is destroyed only when the base has not dealt with the hiding itself.
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    return DestroyPageDialog();
}

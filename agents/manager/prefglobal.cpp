// The Global preferences sub-page.
#include "agents/manager/prefglobal.h"

#include "agents/common/agentmessages.h"
#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/backups.h"
#include "agents/manager/custominstalldlg.h"
#include "agents/manager/managerfiles.h"
#include "agents/manager/resource.h"
#include "agents/manager/zelmgrapp.h"
#include "platform/mfc/ddx.h"

// Shows the engine's and the manager's general settings and stores a changed one at once, without
// an OK step. The constructor reads most values into members, OnInitDialog puts them into the
// controls, and the change handlers fetch them back with TakeValues and write nothing when that
// fails. The engine's values live in the ZelEng record and the manager's in AgentMgr. A restore
// replaces the stored settings, so it reads the members again, refills the controls and then
// notifies the main window.
IMPLEMENT_DYNAMIC(CPreferencesGlobal, CTabDlgs)
IMPLEMENT_DYNAMIC(CVPreferencesGlobal, CVTabDlgs)

BEGIN_MESSAGE_MAP(CPreferencesGlobal, CTabDlgs)
ON_BN_CLICKED(IDC_CHANGE_PASSWORD, OnChangePassword)
ON_BN_CLICKED(IDC_PASSWORD_ONLY, OnPasswordOnly)
ON_BN_CLICKED(IDC_ANIMATE_ICONS, OnAnimateIcons)
ON_CBN_SELCHANGE(IDC_STARTUP_STATE, OnStartupState)
ON_BN_CLICKED(IDC_FAST_RESPONSE, OnMemoryUse)
ON_BN_CLICKED(IDC_LITTLE_MEMORY, OnMemoryUse)
ON_BN_CLICKED(IDC_CUSTOM_INSTALL, OnCustomInstall)
ON_BN_CLICKED(IDC_RESTORE_SETUP, OnRestoreSetup)
END_MESSAGE_MAP()

namespace {
// Indexed by the position in the start-up combo box, so the order must match the captions added in
// OnInitDialog: position 1 stores "hide".
const char* const kStartupValues[] = {"minimized", "hide", "normal"};
const int kPasswordOnly = 8, kPasswordAny = 4;
}  // namespace

CString CPreferencesGlobal::PasswordLibraryPath() { return ProgramDirectory() + "VELDUR.DLL"; }

CPreferencesGlobal::CPreferencesGlobal(CWnd* pParentWnd) : CTabDlgs(IDD_PREF_GLOBAL, pParentWnd) {
    ReadSettings();
    // Only the library beside the program: one planted in another directory never runs.
    m_hPassword = ::LoadLibraryExA(PasswordLibraryPath(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (m_hPassword) {
        // An export that is not found leaves its pointer null, and OnInitDialog then disables the
        // button that depends on it.
        m_pfnEstablishPW = (EstablishProc)(void*)::GetProcAddress(m_hPassword, "Establish_PW");
        m_pfnDoesXExist = (ExistsProc)(void*)::GetProcAddress(m_hPassword, "Does_X_Exist");
    }
}

CPreferencesGlobal::~CPreferencesGlobal() {
    // The two function pointers lead into this library, so it stays loaded as long as the object
    // that calls them.
    if (m_hPassword) ::FreeLibrary(m_hPassword);
}

void CPreferencesGlobal::ReadSettings() {
    CRegComponent engine("ZelEng", IDS_AGENT_ROOT);
    engine.Load();
    CString startup, animation;
    engine.GetStringProperty("Startup", startup);
    engine.GetStringProperty("Animation", animation);
    // A text that matches no entry keeps position 0, so an unknown state shows as minimized;
    // "normal" gives 2.
    m_nStartup = 0;
    for (int i = 0; i < 3; ++i)
        if (startup == kStartupValues[i]) m_nStartup = i;
    m_bAnimate = animation == "y";
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    int tabstop = 0;
    mgr.GetIntProperty("tabstop", tabstop);
    // Any value other than 8 reads as unchecked, not just the 4 that OnPasswordOnly writes.
    m_bPasswordOnly = tabstop == kPasswordOnly;
}

BOOL CPreferencesGlobal::OnInitDialog() {
    CTabDlgs::OnInitDialog();
    m_btnCustomInstall.SubclassDlgItem(IDC_CUSTOM_INSTALL, this);
    m_btnRestore.SubclassDlgItem(IDC_RESTORE_SETUP, this);
    m_btnFastResponse.SubclassDlgItem(IDC_FAST_RESPONSE, this);
    m_btnPasswordOnly.SubclassDlgItem(IDC_PASSWORD_ONLY, this);
    m_btnChange.SubclassDlgItem(IDC_CHANGE_PASSWORD, this);
    m_cbStartup.SubclassDlgItem(IDC_STARTUP_STATE, this);
    m_btnChange.EnableWindow(m_pfnEstablishPW != nullptr);
    m_btnPasswordOnly.EnableWindow(m_pfnDoesXExist != nullptr);
    // The backups live beside the program, where a restore reads them.
    DWORD attributes = ::GetFileAttributesA(BackupFilePath(kLastBackup));
    // Restoring needs a file: a missing backup, or a directory of that name, leaves the button
    // disabled.
    m_btnRestore.EnableWindow(attributes != INVALID_FILE_ATTRIBUTES &&
                              !(attributes & FILE_ATTRIBUTE_DIRECTORY));
    for (UINT id : {IDS_STARTUP_MINIMIZE, IDS_STARTUP_HIDE, IDS_STARTUP_NORMAL}) {
        CString text;
        text.LoadString(id);
        m_cbStartup.AddString(text);
    }
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    // When the record does not load, m_nMemory stays -1 and neither radio button is selected.
    if (mgr.Load()) mgr.GetIntProperty("virtual", m_nMemory);
    UpdateData(FALSE);
    return TRUE;
}

void CPreferencesGlobal::DoDataExchange(CDataExchange* pDX) {
    DDX_Check(pDX, IDC_PASSWORD_ONLY, m_bPasswordOnly);
    DDX_Check(pDX, IDC_ANIMATE_ICONS, m_bAnimate);
    DDX_CBIndex(pDX, IDC_STARTUP_STATE, m_nStartup);
    // The value is the position in the radio group that starts at this button: 0 is fast response,
    // and -1 means no selection.
    DDX_Radio(pDX, IDC_FAST_RESPONSE, m_nMemory);
}

void CPreferencesGlobal::OnChangePassword() {
    if (m_pfnEstablishPW) m_pfnEstablishPW(m_hWnd);
}

// Both states are written as numbers, so clearing the box stores 4 rather than removing the
// property.
void CPreferencesGlobal::OnPasswordOnly() {
    if (!TakeValues()) return;
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.SetIntProperty("tabstop", m_bPasswordOnly ? kPasswordOnly : kPasswordAny);
}

void CPreferencesGlobal::OnAnimateIcons() {
    if (!TakeValues()) return;
    CRegComponent engine("ZelEng", IDS_AGENT_ROOT);
    engine.SetProperty("Animation", m_bAnimate ? "y" : "n");
}

void CPreferencesGlobal::OnStartupState() {
    // The combo box gives -1 when nothing is selected; the range test keeps that from indexing
    // kStartupValues.
    if (!TakeValues() || m_nStartup < 0 || m_nStartup > 2) return;
    CRegComponent engine("ZelEng", IDS_AGENT_ROOT);
    engine.SetProperty("Startup", kStartupValues[m_nStartup]);
}

// Both radio buttons lead here, and the exchange tells which one is on; -1 is never stored.
void CPreferencesGlobal::OnMemoryUse() {
    if (!TakeValues() || m_nMemory < 0) return;
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.SetIntProperty("virtual", m_nMemory);
    UpdateData(FALSE);
}

void CPreferencesGlobal::OnCustomInstall() {
    CCustomInstallDlg dlg(this);
    dlg.DoModal();
}

void CPreferencesGlobal::OnRestoreSetup() {
    // The application object does the restore when it is the manager's own; with another
    // application class the backup is read directly under the agents' root key.
    if (auto* app = dynamic_cast<CZelMgrApp*>(AfxGetApp()))
        app->RestoreRegistry(kLastBackup);
    else
        RestoreBackup(kLastBackup, kAgentRootKey);
    // The members still hold the values from before the restore; without this read, the refill
    // would show them again.
    ReadSettings();
    UpdateData(FALSE);
    // Every page of the manager, and no other program, reads its settings again.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(AgentMessage(AgentMsgRegistryChanged), 0, (LPARAM)0xFFFFFFFF);
}

CVPreferencesGlobal::CVPreferencesGlobal(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_GLOBAL_ACTIVE;
    m_nInactivePicture = IDB_GLOBAL_INACTIVE;
}

BOOL CVPreferencesGlobal::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    // A dialog made here reads the stored settings in its constructor, so changes made while the
    // page was hidden appear.
    return MakePageDialog(new CPreferencesGlobal(m_pTabStrip));
}

BOOL CVPreferencesGlobal::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    return DestroyPageDialog();
}

// The Log preferences sub-page.
#include "agents/manager/preflog.h"

#include "agents/common/agentstrings.h"
#include "agents/common/regcomponent.h"
#include "agents/common/waitcapture.h"
#include "agents/manager/resource.h"
#include "agents/manager/spinlibrary.h"
#include "platform/mfc/ddx.h"

// Edits the number of kept log messages, the special scroll bar and the log font. OnInitDialog
// loads the stored values, fills the controls and then ties the number field to its spin control;
// leaving the field or clicking the box writes that one value back. The spin library is loaded in
// the constructor and released in the destructor, so it is there for the whole life of the
// dialog's window.
IMPLEMENT_DYNAMIC(CPreferencesLog, CTabDlgs)
IMPLEMENT_DYNAMIC(CVPreferencesLog, CVTabDlgs)

BEGIN_MESSAGE_MAP(CPreferencesLog, CTabDlgs)
ON_EN_KILLFOCUS(IDC_KEEP_MESSAGES, OnKeepMessagesKillFocus)
ON_BN_CLICKED(IDC_SPECIAL_SCROLLBAR, OnSpecialScrollBar)
ON_BN_CLICKED(IDC_LOG_FONT, OnFont)
END_MESSAGE_MAP()

namespace {
// The exchange check and the spin control share these limits, so typing and spinning accept the
// same range.
const int kMinMessages = 100, kMaxMessages = 32767;
}

CPreferencesLog::CPreferencesLog(CWnd* pParentWnd) : CTabDlgs(IDD_PREF_LOG, pParentWnd) {
    m_hSpin = LoadSpinLibrary();
}

CPreferencesLog::~CPreferencesLog() {
    if (m_hSpin) ::FreeLibrary(m_hSpin);
}

BOOL CPreferencesLog::OnInitDialog() {
    // The prefix is set first, so that it is in place when the base class initializes the page.
    m_strPrefix = "log";
    CTabDlgs::OnInitDialog();
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.Load();
    mgr.GetIntProperty("logtotmsg", m_nMessages);
    mgr.GetIntProperty("logspecsb", m_bSpecialScrollBar);
    // A check box takes 2 as its undetermined state, so a stored 2 is turned into 1 here.
    m_bSpecialScrollBar = m_bSpecialScrollBar != 0;
    UpdateData(FALSE);
    m_editMessages.SubclassDlgItem(IDC_KEEP_MESSAGES, this, CNumericEdit::Digits);
    AttachSpin(this, IDC_KEEP_MESSAGES_SPIN, m_editMessages, m_nMessages, kMinMessages,
               kMaxMessages);
    return TRUE;
}

void CPreferencesLog::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_KEEP_MESSAGES, m_nMessages);
    // The check belongs right after the exchange of its field, because a failure returns the focus
    // to the control exchanged last. On saving, 99 is refused and 100 passes.
    DDV_MinMaxInt(pDX, m_nMessages, kMinMessages, kMaxMessages);
    DDX_Check(pDX, IDC_SPECIAL_SCROLLBAR, m_bSpecialScrollBar);
    DDX_Text(pDX, IDC_LOG_FONT_NAME, m_strFaceName);
    DDX_Text(pDX, IDC_LOG_FONT_SIZE, m_nFontSize);
}

void CPreferencesLog::OnKeepMessagesKillFocus() {
    if (!TakeValues()) return;
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.SetIntProperty("logtotmsg", m_nMessages);
}

void CPreferencesLog::OnSpecialScrollBar() {
    // The exchange covers the whole page, so a message count out of range also keeps this click
    // from being stored.
    if (!TakeValues()) return;
    CRegComponent mgr("AgentMgr", IDS_AGENT_ROOT);
    mgr.SetIntProperty("logspecsb", m_bSpecialScrollBar ? 1 : 0);
}

void CPreferencesLog::OnFont() { ChooseFont(); }

CVPreferencesLog::CVPreferencesLog(CWnd* pTabStrip) : CVTabDlgs(pTabStrip) {
    m_nActivePicture = IDB_LOG_ACTIVE;
    m_nInactivePicture = IDB_LOG_INACTIVE;
}

BOOL CVPreferencesLog::Show() {
    if (CVTabDlgs::Show()) return TRUE;
    CWaitCapture wait;
    return MakePageDialog(new CPreferencesLog(m_pTabStrip));
}

BOOL CVPreferencesLog::Hide() {
    if (CVTabDlgs::Hide()) return TRUE;
    CWaitCapture wait;
    return DestroyPageDialog();
}

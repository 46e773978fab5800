// The main window's agent commands that need the agent dialogs: Edit and Launch choose a
// registered agent, Register picks a start-up script and registers it.
#include "agents/manager/agententry.h"
#include "agents/manager/agentselectdlg.h"
#include "agents/manager/mainframe.h"
#include "agents/manager/registerdlg.h"
#include "agents/manager/resource.h"
#include "agents/manager/zelmgrapp.h"
#include "platform/mfc/msgbox.h"

namespace {
CZelMgrApp* AgentCommands_App() { return static_cast<CZelMgrApp*>(AfxGetApp()); }
}  // namespace

void CMainFrame::OnAgentEdit() {
    DAdidoSelectDlg dlg("Edit", this);
    if (dlg.DoModal() == IDOK) AgentCommands_App()->LaunchEditor(dlg.GetChosenAgent());
}

void CMainFrame::OnAgentLaunch() {
    DAdidoSelectDlg dlg("Launch", this);
    if (dlg.DoModal() == IDOK) AgentCommands_App()->LaunchLauncher(dlg.GetChosenAgent());
}

void CMainFrame::OnAgentRegister() {
    CRegisterAgentDlg dlg(this);
    if (dlg.DoModal() != IDOK) return;
    auto* entry = new DAdidoEntry(dlg.GetAgentName(), dlg.GetAgentKey(), dlg.GetPathName(),
                                  dlg.GetResultsDirectory(), dlg.GetDescription());
    if (!entry->Register()) {
        CString message;
        AfxFormatString1(message, IDP_REGISTER_FAILED, dlg.GetAgentName());
        AfxMessageBox(message, MB_ICONEXCLAMATION);
    }
    delete entry;
}

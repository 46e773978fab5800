// The strip inside the Preferences page (child 1001): the Global, Log, Agents and Access
// sub-pages on tabs down the side.
#pragma once
#include "agents/manager/tarviktab.h"

class CVPreferencesAccess;
class CVPreferencesAgents;
class CVPreferencesGlobal;
class CVPreferencesLog;

class CPreferencesTab : public CTarvikTab {
    DECLARE_DYNAMIC(CPreferencesTab)
  public:
    CPreferencesTab(CWnd* pParentWnd, int nFirstSubPage);
    ~CPreferencesTab() override;

    void SetupTabs() override;
    virtual BOOL CanLeavePage();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

  protected:
    CVPreferencesGlobal* m_pGlobal = nullptr;
    CVPreferencesLog* m_pLog = nullptr;
    CVPreferencesAccess* m_pAccess = nullptr;
    CVPreferencesAgents* m_pAgents = nullptr;
    int m_nFirstSubPage;
};

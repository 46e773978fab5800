// The manager's view: the main tab strip with the four pages, the suspend command, and the
// engine's resume, pause and shutdown messages.
#pragma once
#include "platform/mfc/cview.h"

class CCmdUI;
class DAdidoTab;

class CZelMgrView : public CView {
    DECLARE_DYNCREATE(CZelMgrView)
  public:
    CZelMgrView();
    ~CZelMgrView() override;

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;

    DAdidoTab* GetTabStrip() const { return m_pTabStrip; }
    BOOL AreAgentsRunning() const { return m_bAgentsRunning; }
    BOOL IsSelected(const CObject* pItem) const {
        return pItem != nullptr && pItem == m_pSelection;
    }

    void OnDestroy();
    void OnTimer(UINT nIDEvent);
    void OnAgentSuspend();
    void OnUpdateAgentSuspend(CCmdUI* pCmdUI);
    LRESULT OnTabChanging(WPARAM wParam, LPARAM lParam);
    LRESULT OnTabChanged(WPARAM wParam, LPARAM lParam);
    // The container's commands and in-place hooks (zelmgrcntr.cpp).
    void OnInsertObject();
    void OnCancelEditCntr();
    void OnSetFocus(CWnd* pOldWnd);
    void OnSize(UINT nType, int cx, int cy);

  protected:
    CObject* m_pSelection = nullptr;
    BOOL m_bAgentsRunning = TRUE;
    UINT m_nShutdownMsg = 0;
    UINT m_nPauseMsg = 0;
    UINT m_nResumeMsg = 0;
    DAdidoTab* m_pTabStrip = nullptr;

    DECLARE_MESSAGE_MAP()
};

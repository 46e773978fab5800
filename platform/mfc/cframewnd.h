// A frame window: the top-level window around a view, with its menu, accelerators, control bars
// (laid out by RecalcLayout), status-bar prompts, context help and the command routing of a
// document program: the active view (and through it the document and its template), then the
// frame's own map, then the application.
#pragma once
#include <vector>

#include "platform/mfc/cwnd.h"

class CControlBar;
class CDocument;
class CPreviewView;
class CView;
struct CCreateContext;

// Frame styles (in the window style's class-specific bits).
#define FWS_ADDTOTITLE 0x00008000L   // the caption carries the document's title
#define FWS_PREFIXTITLE 0x00004000L  // ... before the program's

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
  public:
    static const CRect rectDefault;  // the system's default place and size

    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
                LPCSTR lpszMenuName = nullptr, DWORD dwExStyle = 0,
                CCreateContext* pContext = nullptr);
    // The frame of resource id nIDResource: its caption (the string's text before the first
    // line break), menu, accelerators and icon, each when the program has it.
    virtual BOOL LoadFrame(UINT nIDResource,
                           DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // The library's frame class, "AfxFrameOrView", unless the program names another.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    // The view (id AFX_IDW_PANE_FIRST) from the context.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID);
    // Once the document is ready: the view becomes active, every view gets its initial update,
    // the frame is shown (the main window with the program's show command) and titled.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void ActivateFrame(int nCmdShow = -1);

    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CDocument* GetActiveDocument();

    // Places the visible control bars along the top and the bottom in their window order and
    // gives the rest of the client area to the view.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    CControlBar* GetControlBar(UINT nID);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay = FALSE);
    // The window that shows prompts: the status bar.
    virtual CWnd* GetMessageBar();
    // The prompt of a command or string id (the whole string; built-in texts for the idle and
    // help-mode prompts when the program has none).
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    void UpdateFrameTitleForDocument(LPCSTR lpszDocName);

    // Print preview of a view in place of it (CView::OnFilePrintPreview); ends with its Close.
    BOOL BeginPrintPreview(CView* pPrintView);
    void EndPrintPreview();
    BOOL IsInPrintPreview() const { return m_pPreviewView != nullptr; }
    CPreviewView* GetPreviewView() const { return m_pPreviewView; }

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Handlers of the frame's map, public for the programs' maps and overrides.
    int OnCreate(LPCREATESTRUCT lpcs);
    void OnSize(UINT nType, int cx, int cy);
    void OnSetFocus(CWnd* pOldWnd);
    void OnClose();
    void OnDropFiles(HDROP hDropInfo);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    void OnEnterIdle(UINT nWhy, CWnd* pWho);
    void OnSysColorChange();
    // wParam a string id, or 0 and lParam the text; the id shown before.
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);
    LRESULT OnQueryEndSession(WPARAM wParam, LPARAM lParam);
    LRESULT OnEndSession(WPARAM wParam, LPARAM lParam);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    BOOL OnBarCheck(UINT nID);
    void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    void OnHelp();
    void OnHelpIndex();
    void OnHelpUsing();
    // Shift+F1: the cursor becomes the help cursor; the next click is answered by the help of
    // what it hit (WM_HELPHITTEST, asked of the window under the point and its parents).
    void OnContextHelp();
    BOOL IsInHelpMode() const { return m_bHelpMode; }

    UINT m_nIDHelp = 0;
    BOOL m_bAutoDelete = TRUE;  // deleted with its window (frames are made with new)

  protected:
    void PostNcDestroy() override;
    // The help context for a click at the point (screen coordinates); 0 for none.
    DWORD_PTR HelpContextAt(POINT ptScreen);

    HACCEL m_hAccelTable = nullptr;
    CString m_strTitle;
    CView* m_pViewActive = nullptr;
    UINT m_nIDTracking = 0;
    UINT m_nIDLastMessage = 0;
    BOOL m_bHelpMode = FALSE;
    BOOL m_bInRecalcLayout = FALSE;

    // Print preview: the bars that were visible and the view it stands in for.
    CPreviewView* m_pPreviewView = nullptr;
    CView* m_pPreviewPrintView = nullptr;
    CControlBar* m_pPreviewBar = nullptr;
    HMENU m_hPreviewSavedMenu = nullptr;
    std::vector<HWND> m_previewHiddenBars;

    DECLARE_MESSAGE_MAP()
};

// The library's window class for frames and views ("AfxFrameOrView"), registered on first use.
LPCSTR AfxFrameOrViewClass();

// The data of one tab page: lives as long as its strip, makes the page dialog when the page is
// first shown and owns it while it exists, and names the tab's two pictures.
#pragma once
#include "platform/mfc/cbitmap.h"
#include "platform/mfc/cobject.h"
#include "platform/mfc/ctime.h"

class CTabDlgs;
class CWnd;

class CVTabDlgs : public CObject {
    DECLARE_DYNAMIC(CVTabDlgs)
  public:
    CVTabDlgs(CWnd* pTabStrip, CTabDlgs* pDialog = nullptr);
    ~CVTabDlgs() override;

    // The base shows an existing dialog; pages make theirs first when there is none.
    virtual BOOL Show();
    // With "Fast response" the dialog is hidden; with "Little memory" the base answers FALSE
    // and the page destroys its dialog.
    virtual BOOL Hide();
    virtual void Tick();

    HBITMAP GetActivePicture();
    HBITMAP GetInactivePicture();

    CTabDlgs* GetPageDialog() const { return m_pDialog; }
    CWnd* GetTabStrip() const { return m_pTabStrip; }
    const CTime& GetCreationTime() const { return m_timeCreated; }

    // The AgentMgr property "virtual" as the last page change read it (0 before any).
    static int GetVirtualMode();

  protected:
    // Destroys the dialog's window, which deletes the dialog; TRUE when that worked.
    BOOL DestroyPageDialog();
    // The page's dialog made on the strip, or NULL when it cannot be made.
    BOOL MakePageDialog(CTabDlgs* pDialog);

    CTabDlgs* m_pDialog;
    CWnd* m_pTabStrip;
    UINT m_nActivePicture = 100;
    UINT m_nInactivePicture = 100;
    CBitmap m_bmActive;
    CBitmap m_bmInactive;
    CTime m_timeCreated;
};

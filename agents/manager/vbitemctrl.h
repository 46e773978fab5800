// The base of the manager's wrappers of custom controls with numbered properties (the LED
// displays and the spreadsheet grids): it takes over a control that a dialog template made and
// serves the property references (CVBXProperty) that the wrappers read and write it through.
#pragma once
#include "agents/common/vbxproperty.h"
#include "platform/mfc/cvbcontrol.h"

class CVBItemCtrl : public CVBControl, public CVBXPropertyHost {
    DECLARE_DYNAMIC(CVBItemCtrl)
  public:
    CVBItemCtrl();
    // Takes over the dialog's control with the id; bFlag is kept for the callers' sake (they
    // all pass 1). FALSE when the dialog has no such control.
    virtual BOOL Attach(CWnd* pDialog, UINT nID, BOOL bFlag);

    // Registers the window classes of the grid and the LED display with their property models
    // (once per process; every wrapper's constructor makes sure of it).
    static void RegisterControlClasses();

  private:
    // The property host: reached through the property references only.
    long GetNumProperty(int nIndex, int nElement) const override;
    void SetNumProperty(int nIndex, int nElement, long lValue) override;
    CString GetStrProperty(int nIndex, int nElement) const override;
    void SetStrProperty(int nIndex, int nElement, const CString& value) override;
    float GetFloatProperty(int nIndex, int nElement) const override;
    void SetFloatProperty(int nIndex, int nElement, float fValue) override;
};

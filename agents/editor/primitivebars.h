// The editor's two primitive toolbars: the families (one button per family) and the primitives
// of the family chosen, whose last entry holds a read-only caption field with the syntax line
// of the primitive last chosen.
#pragma once
#include "agents/common/toolbarex.h"
#include "platform/mfc/cedit.h"
#include "platform/mfc/cfont.h"

class CFamilyBar : public CToolBarEx {
    DECLARE_DYNAMIC(CFamilyBar)
  public:
    // The family buttons, 6001 to 6012, on bitmap 104.
    BOOL LoadFamilies();

  protected:
    DECLARE_MESSAGE_MAP()
};

class CPrimitiveBar : public CToolBarEx {
    DECLARE_DYNAMIC(CPrimitiveBar)
  public:
    // The family's bitmap and buttons, each list followed by three separators; FALSE (the bar
    // as it was) when either cannot be loaded.
    BOOL LoadFamily(UINT nFamily);
    // The caption field: a visible, disabled, bordered, read-only multi-line edit (id 109) in
    // an 8-point MS Sans Serif.
    BOOL CreateCaption();
    // Places the caption field on the last entry, the room of a frame client area of cxClient
    // (bFirst: while the frame is made).
    void LayoutCaption(int cxClient, BOOL bFirst);
    CEdit& GetCaption() { return m_wndCaption; }

  protected:
    CEdit m_wndCaption;
    CFont m_fontCaption;

    DECLARE_MESSAGE_MAP()
};

// An object that receives commands through its message map.
#pragma once
#include "platform/mfc/cobject.h"
#include "platform/mfc/msgmap.h"

// Filled by OnCmdMsg instead of calling the handler: which object would handle the command.
struct CmdHandlerInfo {
    CCmdTarget* pTarget;
    MsgHandlerFn pmf;
};

struct IDispatch;
class CTargetDispatch;

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
  public:
    ~CCmdTarget() override;

    // Automation: the object answers IDispatch, with no methods or properties of its own.
    void EnableAutomation();
    BOOL IsAutomationEnabled() const { return m_pDispatch != nullptr; }
    // NULL unless automation is enabled; with bAddRef the caller owns a reference.
    IDispatch* GetIDispatch(BOOL bAddRef);

    // Runs the handler of the command (nCode CN_COMMAND or a control's notification) or of its
    // update (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI). With pHandlerInfo it only reports the
    // handler. Classes that route commands further override this and call the next target.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo);

    static const MsgMap* GetThisMessageMap();
    virtual const MsgMap* GetMessageMap() const;

    // The first entry for the message (and, for WM_COMMAND, the code and id) in a class's map
    // or its bases'.
    static const MsgMapEntry* FindMessageEntry(const MsgMap* pMap, UINT nMsg, UINT nCode, UINT nID);

  private:
    CTargetDispatch* m_pDispatch = nullptr;
};

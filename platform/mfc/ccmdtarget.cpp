// Message-map lookup and the dispatch of commands and their update handlers.
#include "platform/mfc/ccmdtarget.h"

#include "platform/mfc/ccmdui.h"
#include "platform/mfc/ctargetdispatch.h"

// Finds the handler for a message in the class's chain of message maps and calls it with the
// arguments its signature code names. OnCmdMsg returns TRUE when the command is dealt with and
// FALSE when a router may try another target. The object also owns one reference to an optional
// dispatch object, made on demand by EnableAutomation.
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::~CCmdTarget() {
    if (m_pDispatch) {
        // Clients may still hold references, so the dispatch object can outlive this one. Orphan
        // must precede Release, which may destroy it.
        m_pDispatch->Orphan();
        m_pDispatch->Release();
    }
}

void CCmdTarget::EnableAutomation() {
    if (!m_pDispatch) m_pDispatch = new CTargetDispatch(this);
}

IDispatch* CCmdTarget::GetIDispatch(BOOL bAddRef) {
    if (!m_pDispatch) return nullptr;
    if (bAddRef) m_pDispatch->AddRef();
    return m_pDispatch;
}

const MsgMap* CCmdTarget::GetThisMessageMap() {
    static const MsgMapEntry entries[] = {{0, 0, 0, 0, Sig_end, nullptr, nullptr}};
    static const MsgMap map = {nullptr, entries};
    return &map;
}

const MsgMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MsgMapEntry* CCmdTarget::FindMessageEntry(const MsgMap* pMap, UINT nMsg, UINT nCode,
                                                UINT nID) {
    // Goes from the derived class to its bases, so a derived entry hides a base entry for the same
    // message.
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const MsgMapEntry* e = pMap->lpEntries; e->nSig != Sig_end; ++e) {
            if (e->pnRegistered) {
                // A registered message's number is known only at run time; 0 means not registered
                // yet and must not match.
                if (*e->pnRegistered != 0 && *e->pnRegistered == nMsg) return e;
                continue;
            }
            if (e->nMessage != nMsg) continue;
            if (nMsg != WM_COMMAND && nMsg != WM_REFLECT_BASE + WM_COMMAND) return e;
            // One entry can cover a range: ids 100 to 109 all match an entry with nID 100 and
            // nLastID 109.
            if (e->nCode == nCode && e->nID <= nID && nID <= e->nLastID) return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, CmdHandlerInfo* pHandlerInfo) {
    const MsgMapEntry* e = FindMessageEntry(GetMessageMap(), WM_COMMAND, (UINT)nCode, nID);
    if (!e) return FALSE;
    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pmf = e->pfn;
        return TRUE;
    }
    switch (e->nSig) {
        case Sig_vv:
            (this->*e->pfn)();
            break;
        case Sig_vw:
            (this->*MsgHandlerAs<void (CCmdTarget::*)(UINT)>(e->pfn))(nID);
            break;
        case Sig_bw:
            // The handler itself decides; FALSE lets the command travel on.
            return (this->*MsgHandlerAs<BOOL (CCmdTarget::*)(UINT)>(e->pfn))(nID);
        case Sig_cmdui: {
            auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
            // Cleared first, so the update counts as handled unless the handler sets it again.
            pCmdUI->m_bContinueRouting = FALSE;
            (this->*MsgHandlerAs<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(pCmdUI);
            return !pCmdUI->m_bContinueRouting;
        }
        default:
            return FALSE;
    }
    return TRUE;
}

#include "platform/mfc/ccmdtarget.h"

#include "platform/mfc/ccmdui.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MsgMap* CCmdTarget::GetThisMessageMap() {
    static const MsgMapEntry entries[] = {{0, 0, 0, 0, Sig_end, nullptr, nullptr}};
    static const MsgMap map = {nullptr, entries};
    return &map;
}

const MsgMap* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

const MsgMapEntry* CCmdTarget::FindMessageEntry(const MsgMap* pMap, UINT nMsg, UINT nCode,
                                                UINT nID) {
    for (; pMap; pMap = pMap->pfnGetBaseMap ? pMap->pfnGetBaseMap() : nullptr) {
        for (const MsgMapEntry* e = pMap->lpEntries; e->nSig != Sig_end; ++e) {
            if (e->pnRegistered) {
                if (*e->pnRegistered != 0 && *e->pnRegistered == nMsg) return e;
                continue;
            }
            if (e->nMessage != nMsg) continue;
            if (nMsg != WM_COMMAND) return e;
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
        case Sig_cmdui: {
            auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
            pCmdUI->m_bContinueRouting = FALSE;
            (this->*MsgHandlerAs<void (CCmdTarget::*)(CCmdUI*)>(e->pfn))(pCmdUI);
            return !pCmdUI->m_bContinueRouting;
        }
        default:
            return FALSE;
    }
    return TRUE;
}

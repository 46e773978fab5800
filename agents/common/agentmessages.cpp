// The agent programs' registered messages: their numbers, forwarding, broadcasting and posting,
// and the script path behind an edit-lock atom.
#include "agents/common/agentmessages.h"

#include "platform/mfc/cwnd.h"

const char* const kAgentMessageNames[AgentMsgCount] = {
    "KESTOR_EDITOR_START", "KESTOR_EDITOR_END", "KESTOR_AUDIT_CHANGE", "KESTOR_REGISTRY_CHANGED",
    "KESTOR_PAUSE",        "KESTOR_RESUME",     "KESTOR_SHUTDOWN",     "TOOLTIP_ACTIVATED"};

UINT AgentMessage(AgentMessageId id) {
    static UINT numbers[AgentMsgCount];
    if (id < 0 || id >= AgentMsgCount) return 0;
    if (!numbers[id]) numbers[id] = ::RegisterWindowMessageA(kAgentMessageNames[id]);
    return numbers[id];
}

BOOL IsForwardedAgentMessage(UINT message) {
    return message != 0 && (message == AgentMessage(AgentMsgEditorStart) ||
                            message == AgentMessage(AgentMsgEditorEnd) ||
                            message == AgentMessage(AgentMsgAuditChange) ||
                            message == AgentMessage(AgentMsgRegistryChanged));
}

LRESULT ForwardAgentMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (pWnd && pWnd->m_hWnd) pWnd->SendMessageToDescendants(message, wParam, lParam, TRUE, FALSE);
    return 0;
}

void BroadcastAgentMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    ::SendMessageTimeoutA(HWND_BROADCAST, message, wParam, lParam, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                          kAgentBroadcastTimeoutMs, &result);
}

BOOL PostAgentMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageA(HWND_BROADCAST, message, wParam, lParam);
}

CString GetLockedScriptPath(ATOM atom) {
    if (!atom) return CString();
    char text[MAX_PATH + 1] = "";
    if (!::GlobalGetAtomNameA(atom, text, sizeof text)) return CString();
    // The atom table is shared by every program: only a text that names a script file that is
    // there counts as a lock.
    DWORD attributes = ::GetFileAttributesA(text);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return CString();
    return CString(text);
}

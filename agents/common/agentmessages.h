// The registered window messages by which the agent programs tell each other of events.
#pragma once
#include "platform/mfc/cstring.h"

class CWnd;

enum AgentMessageId {
    AgentMsgEditorStart,      // wParam the editor's window; lParam atom | open flag << 16
    AgentMsgEditorEnd,        // wParam the editor's window
    AgentMsgAuditChange,      // the engine appended to the audit log
    AgentMsgRegistryChanged,  // wParam 1 for a key outside the flag table; lParam the key's bit
    AgentMsgPause,
    AgentMsgResume,
    AgentMsgShutdown,
    AgentMsgTooltipActivated,
    AgentMsgCount
};

extern const char* const kAgentMessageNames[AgentMsgCount];

// The number of the message in this session (registered on first use).
UINT AgentMessage(AgentMessageId id);

// The four messages that the manager's main window passes on to all its descendants.
BOOL IsForwardedAgentMessage(UINT message);
// Passes the message on to every descendant window of pWnd, temporary ones included; 0.
LRESULT ForwardAgentMessage(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam);

// Sent to every top-level window; a window that does not answer in time (or is hung) is
// skipped, so the sender never waits on it for long.
void BroadcastAgentMessage(UINT message, WPARAM wParam, LPARAM lParam);
const UINT kAgentBroadcastTimeoutMs = 2000;
// Posted to every top-level window.
BOOL PostAgentMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The script path that an editor lock atom names, or empty when the atom is unknown or its
// text is not an existing script file.
CString GetLockedScriptPath(ATOM atom);

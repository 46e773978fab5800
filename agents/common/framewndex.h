// The agent programs' frame window: command strings hold the status-bar prompt and, after a
// line break, the tooltip; the status bar shows only the prompt.
#pragma once
#include "platform/mfc/cframewnd.h"

class CFrameWndEx : public CFrameWnd {
    DECLARE_DYNCREATE(CFrameWndEx)
  public:
    // The text of a prompt string before its first line break (the whole text without one).
    static CString PromptOf(const CString& commandString);

    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);

  protected:
    DECLARE_MESSAGE_MAP()
};

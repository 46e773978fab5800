// The agent programs' frame window: status-bar prompts without the tooltip part.
#include "agents/common/framewndex.h"

IMPLEMENT_DYNCREATE(CFrameWndEx, CFrameWnd)

BEGIN_MESSAGE_MAP(CFrameWndEx, CFrameWnd)
ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
END_MESSAGE_MAP()

CString CFrameWndEx::PromptOf(const CString& commandString) {
    int brk = commandString.Find('\n');
    return brk < 0 ? commandString : commandString.Left(brk);
}

LRESULT CFrameWndEx::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    if (wParam) {
        CString text;
        if (text.LoadString((UINT)wParam) && text.Find('\n') >= 0) {
            // The base shows the text given and still records the id as the last prompt.
            CString prompt = PromptOf(text);
            return CFrameWnd::OnSetMessageString(wParam, (LPARAM)(LPCSTR)prompt);
        }
    }
    return CFrameWnd::OnSetMessageString(wParam, lParam);
}

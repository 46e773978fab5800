// The splash window.
#include "agents/manager/splashdlg.h"

#include "agents/manager/resource.h"

// Makes a modeless splash window, fits it to its bitmap button and centres it; Repaint does
// nothing until CreateAndShow has made the window.
IMPLEMENT_DYNAMIC(CSplashDlg, CDialog)

CSplashDlg::CSplashDlg() = default;

BOOL CSplashDlg::CreateAndShow() {
    if (!Create(IDD_SPLASH, nullptr)) return FALSE;
    ShowWindow(SW_SHOW);
    UpdateWindow();
    return TRUE;
}

void CSplashDlg::Repaint() {
    if (!m_hWnd) return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    ::UpdateWindow(m_hWnd);
}

BOOL CSplashDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // The button takes its bitmap's size ("BITSPLASH" names "BITSPLASHU"), the window the
    // button's.
    if (m_bitmap.AutoLoad(IDC_SPLASH_BITMAP, this)) {
        CRect button, client, window;
        m_bitmap.GetWindowRect(&button);
        GetClientRect(&client);
        GetWindowRect(&window);
        // Window less client width is the frame: 206 - 200 + 320 gives a window of 326 with a
        // client area 320 wide.
        int cx = window.Width() - client.Width() + button.Width();
        int cy = window.Height() - client.Height() + button.Height();
        SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        m_bitmap.MoveWindow(0, 0, button.Width(), button.Height());
    }
    // Centred last, because the position depends on the new size.
    CenterWindow();
    return TRUE;
}

// The About box, whose icon shows one of two twelve-frame animations with random pauses.
#pragma once
#include <windows.h>

#include "platform/mfc/cdialog.h"

// The animation's course, without windows: which frame to draw at each 200 ms tick.
struct QuillAboutAnimation {
    static const int kFrames = 12;
    static const int kPauseStep = 100;  // taken off the pause at each tick
    static const int kSecondFrom = 26001;
    int sequence = 0;  // 0: icons 166-177, 1: icons 178-189
    int frame = 0;
    int pause = 0;
    // One tick: the icon id to draw now, or 0 while pausing. random() gives 0 to 32767.
    int Tick(int (*random)());
};

class CAboutDlg : public CDialog {
  public:
    CAboutDlg();
    ~CAboutDlg() override;

    BOOL OnInitDialog() override;
    void OnDestroy();
    LRESULT OnNextFrame(WPARAM wParam, LPARAM lParam);

    const QuillAboutAnimation& GetAnimation() const { return m_animation; }
    static const UINT kFrameMessage = WM_USER + 100;
    static const UINT_PTR kTimer = 2;
    static const UINT kPeriodMs = 200;

  protected:
    static void CALLBACK TimerProc(HWND hWnd, UINT, UINT_PTR, DWORD);
    void DrawFrame(HICON hIcon);

    HICON m_icons[2][QuillAboutAnimation::kFrames] = {};
    QuillAboutAnimation m_animation;
    BOOL m_bTimer = FALSE;

    DECLARE_MESSAGE_MAP()
};

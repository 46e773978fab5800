// The About box and its icon animation.
#include "agents/editor/aboutdlg.h"

#include <cstdlib>
#include <ctime>

#include "agents/common/aboutframe.h"
#include "agents/editor/resource.h"
#include "platform/mfc/cwinapp.h"

// Runs the icon animation from a timer: TimerProc sends kFrameMessage to the box, and OnNextFrame
// asks Tick for an icon id and draws the matching handle loaded by the constructor. Tick steps
// through the frames of one sequence, and after the last one picks both the pause and the next
// sequence from one random number. The icons live as long as the dialog object, the timer only as
// long as its window.
int QuillAboutAnimation::Tick(int (*random)()) {
    if (pause > 0) {
        pause = pause > kPauseStep ? pause - kPauseStep : 0;
        return 0;
    }
    int icon = (sequence ? IDI_ABOUT_FIRST_B : IDI_ABOUT_FIRST_A) + frame;
    if (frame == kFrames - 1) {
        // The mask keeps r within 0 to 32767 whatever the size of RAND_MAX; an r of 26001 gives a
        // pause of 2600, which is 26 ticks without drawing.
        int r = random() & 0x7FFF;
        pause = r / 10;
        // The second animation now and then, never twice running.
        sequence = (r >= kSecondFrom && sequence == 0) ? 1 : 0;
    }
    frame = (frame + 1) % kFrames;
    return icon;
}

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_WM_DESTROY()
ON_MESSAGE(CAboutDlg::kFrameMessage, OnNextFrame)
END_MESSAGE_MAP()

namespace {
int AboutRandom() { return std::rand(); }
}  // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUTBOX) {
    HINSTANCE hInst = AfxGetResourceHandle();
    for (int i = 0; i < QuillAboutAnimation::kFrames; ++i) {
        // Loaded as the box's own copies, released with it.
        m_icons[0][i] = (HICON)::LoadImageA(hInst, MAKEINTRESOURCEA(IDI_ABOUT_FIRST_A + i),
                                            IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
        m_icons[1][i] = (HICON)::LoadImageA(hInst, MAKEINTRESOURCEA(IDI_ABOUT_FIRST_B + i),
                                            IMAGE_ICON, 0, 0, LR_DEFAULTSIZE);
    }
    std::srand((unsigned)std::time(nullptr));
}

CAboutDlg::~CAboutDlg() {
    for (auto& sequence : m_icons)
        for (HICON& icon : sequence) {
            // A load that failed left a null handle here.
            if (icon) ::DestroyIcon(icon);
            icon = nullptr;
        }
}

void CALLBACK CAboutDlg::TimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    ::SendMessageA(hWnd, kFrameMessage, 0, 0);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_bTimer = SetTimer(kTimer, kPeriodMs, TimerProc) != 0;
    return TRUE;
}

void CAboutDlg::OnDestroy() {
    if (m_bTimer) KillTimer(kTimer);
    m_bTimer = FALSE;
    Default();
}

LRESULT CAboutDlg::OnNextFrame(WPARAM, LPARAM) {
    int id = m_animation.Tick(AboutRandom);
    if (id) {
        // Relies on the second sequence's ids lying above the first's: 180 is frame 2 of sequence
        // 1.
        int sequence = id >= IDI_ABOUT_FIRST_B ? 1 : 0;
        DrawFrame(m_icons[sequence][id - (sequence ? IDI_ABOUT_FIRST_B : IDI_ABOUT_FIRST_A)]);
    }
    return 0;
}

void CAboutDlg::DrawFrame(HICON hIcon) {
    DrawAboutFrame(::GetDlgItem(m_hWnd, IDC_ABOUT_ICON), hIcon);
}

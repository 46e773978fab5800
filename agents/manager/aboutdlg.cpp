// The About box and its icon animation.
#include "agents/manager/aboutdlg.h"

#include <cstdlib>
#include <ctime>
#include <new>

#include "agents/common/aboutframe.h"
#include "agents/manager/resource.h"
#include "platform/mfc/cwinapp.h"

// Animates an icon in the About box by stepping through three icon sequences on a timer. The
// constructor loads the frames, OnInitDialog starts the timer, and each tick sends kStepMessage,
// which the message map hands to OnStep. OnStep either shortens a pause or draws a frame. The
// timer stops with the window, while the icons live until the object is destroyed.
IMPLEMENT_DYNAMIC(CAboutDlg, CDialog)

BEGIN_MESSAGE_MAP(CAboutDlg, CDialog)
ON_MESSAGE(CAboutDlg::kStepMessage, OnStep)
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
const UINT kFirstIcons[3] = {IDI_SEQUENCE1_FIRST, IDI_SEQUENCE2_FIRST, IDI_SEQUENCE3_FIRST};
// Draws below this repeat sequence 1: 26001 of the 32768 possible values, about 79 per cent.
const int kStayOnFirst = 26001;

// The mask holds the range at 0 to 32767 where RAND_MAX is larger.
int DefaultRandom() { return std::rand() & 0x7FFF; }
}  // namespace

CAboutDlg::CAboutDlg(CWnd* pParentWnd, int (*pfnRandom)())
    : CDialog(IDD_ABOUTBOX, pParentWnd), m_pfnRandom(pfnRandom ? pfnRandom : DefaultRandom) {
    try {
        for (int s = 0; s < 3; ++s) {
            // Not shared: these icons are destroyed with the box.
            for (UINT id = kFirstIcons[s];; ++id) {
                // The first id that fails to load ends the sequence, so its icons need consecutive
                // ids with an unused one after the last.
                HICON icon = (HICON)::LoadImageA(AfxGetResourceHandle(), MAKEINTRESOURCEA(id),
                                                 IMAGE_ICON, 0, 0, LR_DEFAULTCOLOR);
                if (!icon) break;
                m_sequences[s].push_back(icon);
            }
        }
    } catch (const std::bad_alloc&) {
        // Fewer frames then.
    }
    std::srand((unsigned)std::time(nullptr));
}

CAboutDlg::~CAboutDlg() {
    for (auto& sequence : m_sequences)
        for (HICON icon : sequence) ::DestroyIcon(icon);
}

int CAboutDlg::GetFrameCount(int nSequence) const {
    // Sequences count from 1, the array from 0. A number out of range has no frames, so GetFrame
    // returns before it indexes the array.
    return nSequence >= 1 && nSequence <= 3 ? (int)m_sequences[nSequence - 1].size() : 0;
}

HICON CAboutDlg::GetFrame(int nSequence, int nFrame) const {
    if (nFrame < 0 || nFrame >= GetFrameCount(nSequence)) return nullptr;
    return m_sequences[nSequence - 1][(size_t)nFrame];
}

int CAboutDlg::NextSequence(int nCurrent, int nRandom) {
    // After 2 and 3 the number plays no part; after 1, 26000 stays on 1 and 26001 goes to 2.
    if (nCurrent == 2) return 3;
    if (nCurrent == 3) return 1;
    return nRandom < kStayOnFirst ? 1 : 2;
}

void CALLBACK CAboutDlg::TimerProc(HWND hWnd, UINT, UINT_PTR, DWORD) {
    ::SendMessageA(hWnd, kStepMessage, 0, 0);
}

BOOL CAboutDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_nTimer = SetTimer(1, kStepMs, TimerProc);
    return TRUE;
}

LRESULT CAboutDlg::OnStep(WPARAM, LPARAM) {
    if (m_nPause > 0) {
        // Counts down in milliseconds and stops at 0: a pause of 450 goes to 250, 50 and 0, three
        // ticks without a drawing.
        m_nPause = m_nPause > (int)kStepMs ? m_nPause - (int)kStepMs : 0;
        return 0;
    }
    int count = GetFrameCount(m_nSequence);
    if (count == 0) return 0;
    DrawFrame(GetFrame(m_nSequence, m_nNextFrame));
    if (m_nNextFrame < count - 1) {
        m_nNextFrame = (m_nNextFrame + 1) % count;
    } else {
        m_nNextFrame = 0;
        int r = m_pfnRandom() & 0x7FFF;
        // One number sets both pause and sequence: 32767 gives the longest pause, 3276 ms, and
        // sequence 1 repeats after at most 2600 ms.
        m_nPause = r / 10;
        m_nSequence = NextSequence(m_nSequence, r);
    }
    return 0;
}

void CAboutDlg::DrawFrame(HICON hIcon) {
    DrawAboutFrame(m_hWnd ? ::GetDlgItem(m_hWnd, IDC_ABOUT_ICON) : nullptr, hIcon);
}

void CAboutDlg::OnDestroy() {
    if (m_nTimer) KillTimer(m_nTimer);
    m_nTimer = 0;
    CDialog::OnDestroy();
}

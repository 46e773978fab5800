// The About box: the program's icon animated through three sequences of icons, with a random
// pause after each pass.
#pragma once
#include <vector>

#include "platform/mfc/cdialog.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
  public:
    static constexpr UINT kStepMessage = WM_USER + 100;
    static constexpr UINT kStepMs = 200;

    // Loads the sequences; pfnRandom gives numbers from 0 to 32767 (rand when none is given).
    explicit CAboutDlg(CWnd* pParentWnd = nullptr, int (*pfnRandom)() = nullptr);
    ~CAboutDlg() override;

    BOOL OnInitDialog() override;
    // One tick of the animation: a frame drawn, or the pause shortened.
    LRESULT OnStep(WPARAM wParam, LPARAM lParam);
    void OnDestroy();

    // The sequence after the one that ended, by the number drawn then.
    static int NextSequence(int nCurrent, int nRandom);

    int GetSequence() const { return m_nSequence; }
    int GetNextFrame() const { return m_nNextFrame; }
    int GetPause() const { return m_nPause; }
    int GetFrameCount(int nSequence) const;
    HICON GetFrame(int nSequence, int nFrame) const;

  protected:
    void DrawFrame(HICON hIcon);
    static void CALLBACK TimerProc(HWND hWnd, UINT, UINT_PTR, DWORD);

    UINT_PTR m_nTimer = 0;
    std::vector<HICON> m_sequences[3];
    int m_nSequence = 1;
    int m_nNextFrame = 0;
    int m_nPause = 0;
    int (*m_pfnRandom)();

    DECLARE_MESSAGE_MAP()
};

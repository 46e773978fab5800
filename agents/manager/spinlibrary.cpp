// Loading the spin control's library and attaching a spin control to its edit.
#include "agents/manager/spinlibrary.h"

#include "agents/common/numericedit.h"
#include "agents/manager/managerfiles.h"
#include "platform/muscroll/muscroll.h"

// Loads the spin library from the program's directory and ties a spin control to the numeric edit
// it steps.
HMODULE LoadSpinLibrary() {
    return ::LoadLibraryExA(ProgramDirectory() + MUSCROLL_DLL, nullptr,
                            LOAD_WITH_ALTERED_SEARCH_PATH);
}

void AttachSpin(CWnd* pDialog, UINT nSpinID, CNumericEdit& edit, int nValue, int nMin, int nMax) {
    HWND spin = ::GetDlgItem(pDialog->m_hWnd, nSpinID);
    if (spin) {
        ::SendMessageA(spin, MSM_SETBUDDY, (WPARAM)edit.m_hWnd, 0);
        ::SendMessageA(spin, MSM_SETPOS, (WPARAM)nValue, 0);
        ::SendMessageA(spin, MSM_SETRANGE, 0, MAKELPARAM(nMin, nMax));
    }
    // The edit gets its range even when the dialog has no such spin control; both limits must fit
    // in 16 bits.
    edit.SetRange((short)nMin, (short)nMax);
}

// The Print and Print Setup dialogs and the printer DC they make.
#include "platform/mfc/cprintdialog.h"

#include "platform/mfc/cwinapp.h"

// Wraps the PRINTDLG structure: the constructor fills it, DoModal or GetDefaults lets the system
// change it, and the getters read the result. The chosen printer is held in two global memory
// blocks, from which AfxCreateDC can make a DC. The destructor frees those blocks while
// m_bOwnsDevices is set, but leaves the DC alone.
IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

namespace {
CString DevNamesField(HGLOBAL hDevNames, WORD DEVNAMES::*offset) {
    CString s;
    if (!hDevNames) return s;
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(hDevNames));
    if (!names) return s;
    // DEVNAMES holds offsets from its own start instead of pointers. The text is copied into the
    // string before the block is unlocked.
    s = reinterpret_cast<LPCSTR>(names) + names->*offset;
    ::GlobalUnlock(hDevNames);
    return s;
}
}  // namespace

HDC AfxCreateDC(HGLOBAL hDevNames, HGLOBAL hDevMode) {
    if (!hDevNames) return nullptr;
    auto* names = static_cast<DEVNAMES*>(::GlobalLock(hDevNames));
    if (!names) return nullptr;
    LPCSTR base = reinterpret_cast<LPCSTR>(names);
    // DEVMODE may be absent; CreateDC then uses the driver's default settings.
    DEVMODEA* mode = hDevMode ? static_cast<DEVMODEA*>(::GlobalLock(hDevMode)) : nullptr;
    HDC dc = ::CreateDCA(base + names->wDriverOffset, base + names->wDeviceOffset,
                         base + names->wOutputOffset, mode);
    if (mode) ::GlobalUnlock(hDevMode);
    ::GlobalUnlock(hDevNames);
    return dc;
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : m_pd() {
    m_pParentWnd = pParentWnd;
    m_pd.lStructSize = sizeof m_pd;
    // Only the Print dialog is asked for a DC; after Print Setup, CreatePrinterDC makes one on
    // demand.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : PD_RETURNDC);
    m_pd.nMinPage = 1;
    m_pd.nMaxPage = 0xFFFF;
    m_pd.nFromPage = 1;
    m_pd.nToPage = 0xFFFF;
    m_pd.nCopies = 1;
}

CPrintDialog::~CPrintDialog() {
    if (m_bOwnsDevices) {
        if (m_pd.hDevMode) ::GlobalFree(m_pd.hDevMode);
        if (m_pd.hDevNames) ::GlobalFree(m_pd.hDevNames);
    }
}

INT_PTR CPrintDialog::DoModal() {
    m_pd.hwndOwner = ParentHandle();
    m_pd.hInstance = AfxGetResourceHandle();
    // PrintDlg returns zero for Cancel and for an error, so both give IDCANCEL.
    return ::PrintDlgA(&m_pd) ? IDOK : IDCANCEL;
}

BOOL CPrintDialog::GetDefaults() {
    DWORD flags = m_pd.Flags;
    m_pd.Flags = (flags & ~PD_RETURNDC) | PD_RETURNDEFAULT;
    // PD_RETURNDEFAULT requires both handles to be null on entry. The caller's flags are put back
    // afterwards, so a later DoModal still shows its dialog.
    m_pd.hDevMode = m_pd.hDevNames = nullptr;
    BOOL ok = ::PrintDlgA(&m_pd);
    m_pd.Flags = flags;
    return ok && m_pd.hDevNames;
}

CString CPrintDialog::GetDeviceName() const {
    return DevNamesField(m_pd.hDevNames, &DEVNAMES::wDeviceOffset);
}

CString CPrintDialog::GetDriverName() const {
    return DevNamesField(m_pd.hDevNames, &DEVNAMES::wDriverOffset);
}

CString CPrintDialog::GetPortName() const {
    return DevNamesField(m_pd.hDevNames, &DEVNAMES::wOutputOffset);
}

LPDEVMODE CPrintDialog::GetDevMode() const {
    return m_pd.hDevMode ? static_cast<LPDEVMODE>(::GlobalLock(m_pd.hDevMode)) : nullptr;
}

HDC CPrintDialog::CreatePrinterDC() {
    // Made at most once while it succeeds; later calls return the DC already held.
    if (!m_pd.hDC) m_pd.hDC = AfxCreateDC(m_pd.hDevNames, m_pd.hDevMode);
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const {
    // With this flag the count comes from DEVMODE, read before the unlock; without a DEVMODE,
    // nCopies is used.
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        if (LPDEVMODE mode = GetDevMode()) {
            int copies = mode->dmCopies;
            ::GlobalUnlock(m_pd.hDevMode);
            return copies;
        }
    }
    return m_pd.nCopies;
}

// Header and footer placement, their rules and time stamps on the printed pages.
#include "agents/editor/pageprint.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "agents/editor/headerfooter.h"
#include "agents/editor/pagesetupdlg.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cdwordarray.h"

namespace {

// The file's last change as a time value; FALSE when it cannot be asked.
BOOL LastWriteTime(LPCSTR lpszPath, time_t& t) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!lpszPath || !::GetFileAttributesExA(lpszPath, GetFileExInfoStandard, &data)) return FALSE;
    ULARGE_INTEGER ticks;
    ticks.LowPart = data.ftLastWriteTime.dwLowDateTime;
    ticks.HighPart = data.ftLastWriteTime.dwHighDateTime;
    const ULONGLONG kEpoch = 116444736000000000ULL;  // 1 January 1970 in 100 ns since 1601
    if (ticks.QuadPart < kEpoch) return FALSE;
    t = (time_t)((ticks.QuadPart - kEpoch) / 10000000ULL);
    return TRUE;
}

}  // namespace

QuillPrintStamps QuillPrintTimeStamps(const CPageSetupDlg& setup, LPCSTR lpszPath, time_t now) {
    const bool noDot = !lpszPath || !std::strchr(lpszPath, '.');
    time_t changed = now;
    if (!noDot) LastWriteTime(lpszPath, changed);
    QuillPrintStamps stamps;
    stamps.header = setup.m_bHeaderTime || noDot ? now : changed;
    stamps.footer = setup.m_bFooterTime || noDot ? now : changed;
    return stamps;
}

QuillPageFrame QuillMakePageFrame(CDC* pDC, const CRect& rectPage, const CPageSetupDlg& setup,
                                  const QuillPrintStamps& stamps, LPCSTR lpszPath, int nPage) {
    QuillPageFrame f;
    // As wide as the page being printed in the font that prints, not the default printer's.
    const int width = QuillGetLineWidth(pDC->m_hDC);
    setup.MakeHeader(f.header, stamps.header, lpszPath, nPage, width);
    setup.MakeFooter(f.footer, stamps.footer, lpszPath, nPage, width);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(pDC->m_hDC, &tm);
    const int h = tm.tmHeight, quarter = tm.tmHeight / 4;
    f.lineHeight = h;
    f.body = rectPage;
    if (!f.header.IsEmpty()) {
        f.headerY = rectPage.top;
        f.headerRuleY = rectPage.top + h + quarter;
        f.body.top = f.headerRuleY + quarter;
    }
    if (!f.footer.IsEmpty()) {
        f.footerY = rectPage.bottom - h;
        f.footerRuleY = f.footerY - quarter;
        f.body.bottom = rectPage.bottom - (h + 2 * quarter);
    }
    if (f.body.bottom < f.body.top) f.body.bottom = f.body.top;
    return f;
}

void QuillDrawPageFrame(CDC* pDC, const CRect& rectPage, const QuillPageFrame& f) {
    HDC dc = pDC->m_hDC;
    // A rule as thick as the font's strokes, a line at least.
    HPEN pen = ::CreatePen(PS_SOLID, std::max(1, f.lineHeight / 16), RGB(0, 0, 0));
    HGDIOBJ oldPen = ::SelectObject(dc, pen);
    int oldMode = ::SetBkMode(dc, TRANSPARENT);
    UINT oldAlign = ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    if (!f.header.IsEmpty()) {
        ::TextOutA(dc, rectPage.left, f.headerY, f.header, f.header.GetLength());
        ::MoveToEx(dc, rectPage.left, f.headerRuleY, nullptr);
        ::LineTo(dc, rectPage.right, f.headerRuleY);
    }
    if (!f.footer.IsEmpty()) {
        ::TextOutA(dc, rectPage.left, f.footerY, f.footer, f.footer.GetLength());
        ::MoveToEx(dc, rectPage.left, f.footerRuleY, nullptr);
        ::LineTo(dc, rectPage.right, f.footerRuleY);
    }
    ::SetTextAlign(dc, oldAlign);
    ::SetBkMode(dc, oldMode);
    ::SelectObject(dc, oldPen);
    ::DeleteObject(pen);
}

UINT QuillPageOfIndex(const CDWordArray& starts, DWORD nIndex) {
    UINT page = 1;
    for (int i = 1; i < starts.GetSize(); ++i)
        if (starts.GetAt(i) <= nIndex) page = (UINT)i + 1;
    return page;
}

// Header and footer placement, their rules and time stamps on the printed pages.
#include "agents/editor/pageprint.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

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

namespace {

int Extent(CDC* pDC, const CString& s) {
    SIZE size = {0, 0};
    ::GetTextExtentPoint32A(pDC->m_hDC, s, s.GetLength(), &size);
    return size.cx;
}

// A header or footer with as many padding blanks as fit across the page in the DC's font, so
// that it ends at the right edge in a proportional font too. make(line, width) makes the line
// padded to width characters.
template <typename Make>
CString FillPage(CDC* pDC, int nPageWidth, Make make) {
    CString line;
    make(line, 0);
    const int bare = line.GetLength(), blank = Extent(pDC, " ");
    if (blank <= 0) return line;
    // An estimate from one blank's width, then a blank less or more until it just fits (the
    // widths of many blanks need not add up to one's).
    int width = bare + std::max(0, (nPageWidth - Extent(pDC, line)) / blank);
    make(line, width);
    while (width > bare && Extent(pDC, line) > nPageWidth) make(line, --width);
    for (CString more;;) {
        make(more, width + 1);
        if (more.GetLength() == line.GetLength() || Extent(pDC, more) > nPageWidth) break;
        line = more;
        ++width;
    }
    return line;
}

}  // namespace

QuillPageFrame QuillMakePageFrame(CDC* pDC, const CRect& rectPage, const CPageSetupDlg& setup,
                                  const QuillPrintStamps& stamps, LPCSTR lpszPath, int nPage) {
    QuillPageFrame f;
    // As wide as the page being printed in the font that prints, not the default printer's.
    f.header = FillPage(pDC, rectPage.Width(), [&](CString& line, int width) {
        setup.MakeHeader(line, stamps.header, lpszPath, nPage, width);
    });
    f.footer = FillPage(pDC, rectPage.Width(), [&](CString& line, int width) {
        setup.MakeFooter(line, stamps.footer, lpszPath, nPage, width);
    });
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

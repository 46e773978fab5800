// The view's syntax colouring: the edit control draws all its text in the one colour its parent
// hands it, so the pass has it draw its visible text into a bitmap, gives the pieces their
// colours there and puts them onto the control.
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
#include "agents/editor/recolour.h"
#include "platform/mfc/cclientdc.h"
#include "platform/mfc/ccmdui.h"

namespace {
int FirstVisibleLine(HWND hEdit) {
    return (int)::SendMessageA(hEdit, EM_GETFIRSTVISIBLELINE, 0, 0);
}

// The x of the first visible line's first character: the text margin, less what the control
// scrolled sideways.
int LineOriginX(HWND hEdit, int nLine, int nMarginX) {
    int index = (int)::SendMessageA(hEdit, EM_LINEINDEX, (WPARAM)nLine, 0);
    if (index < 0) return nMarginX;
    LRESULT pos = ::SendMessageA(hEdit, EM_POSFROMCHAR, (WPARAM)index, 0);
    if (pos == -1) return nMarginX;
    return (short)LOWORD(pos);
}
}  // namespace

QuillColourMetrics CQuillView::MeasureColouring() const {
    QuillColourMetrics m;
    CClientDC dc(const_cast<CQuillView*>(this));
    HFONT font = GetFont();
    HGDIOBJ old = ::SelectObject(dc, font ? (HGDIOBJ)font : ::GetStockObject(SYSTEM_FONT));
    if (!::GetCharWidth32A(dc, 0, 255, m.widths)) ::GetCharWidthA(dc, 0, 255, m.widths);
    DWORD tabExtent = ::GetTabbedTextExtentA(dc, "\t", 1, 0, nullptr);
    m.tabWidth = QuillColouringTabWidth(LOWORD(tabExtent), m_nTabStops);
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(dc, &tm);
    m.lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 1;
    ::SelectObject(dc, old);
    // Where the control's text starts: its formatting rectangle on Win32.
    RECT format = {};
    ::SendMessageA(m_hWnd, EM_GETRECT, 0, (LPARAM)&format);
    m.marginX = format.right > format.left ? format.left : m_cxMargin;
    m.marginY = format.bottom > format.top ? format.top : m_cyMargin;
    m.originX = LineOriginX(m_hWnd, FirstVisibleLine(m_hWnd), m.marginX);
    ::GetClientRect(m_hWnd, &m.client);
    return m;
}

std::vector<std::string_view> CQuillView::ControlLines(const std::string& text) const {
    std::vector<std::string_view> lines;
    if (!IsWordWrap()) {
        // Without wrapping the control's lines are the text's.
        size_t start = 0;
        for (;;) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                lines.emplace_back(text.data() + start, text.size() - start);
                return lines;
            }
            lines.emplace_back(text.data() + start, end - start);
            start = end + 2;
        }
    }
    // Wrapped: where each of the control's lines starts, and up to the next one's start.
    int count = GetEditCtrl().GetLineCount();
    lines.reserve((size_t)count);
    int start = (int)::SendMessageA(m_hWnd, EM_LINEINDEX, 0, 0);
    for (int i = 0; i < count && start >= 0 && start <= (int)text.size(); ++i) {
        int next = i + 1 < count ? (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)(i + 1), 0)
                                 : (int)text.size();
        if (next < start || next > (int)text.size()) next = (int)text.size();
        int end = next;
        while (end > start && (text[(size_t)end - 1] == '\n' || text[(size_t)end - 1] == '\r'))
            --end;
        lines.emplace_back(text.data() + start, (size_t)(end - start));
        start = next;
    }
    return lines;
}

void CQuillView::PaintColorCoding() {
    if (!m_bColorCode || !QuillNeedsRecolour() || !m_hWnd || m_bColouring) return;
    m_bColouring = TRUE;
    const CString text = GetText();
    std::vector<std::string_view> lines = ControlLines(text.str());
    QuillColourMetrics metrics = MeasureColouring();
    QuillColourView view;
    view.firstVisible = FirstVisibleLine(m_hWnd);
    int selStart = 0, selEnd = 0;
    GetEditCtrl().GetSel(selStart, selEnd);
    view.caretLine = (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, (WPARAM)selEnd, 0);
    view.caretColumn =
        selEnd - (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)view.caretLine, 0);
    m_lastRuns = QuillPaintColorCoding(lines, metrics, view, m_colourState);
    PaintRuns(m_lastRuns);
    m_nColouredFirst = view.firstVisible;
    m_nColouredOrigin = metrics.originX;
    m_bColouring = FALSE;
}

void CQuillView::PaintRuns(const std::vector<QuillColourRun>& runs) {
    m_nLastPaints = 0;
    if (runs.empty()) return;
    // Each pixel ends in the colour of the last piece that covers it.
    const int kKinds = kQuillSuffix + 1;
    HRGN regions[kKinds];
    for (HRGN& r : regions) r = ::CreateRectRgn(0, 0, 0, 0);
    HRGN covered = ::CreateRectRgn(0, 0, 0, 0);  // by the pieces painted after this one
    HRGN piece = ::CreateRectRgn(0, 0, 0, 0);
    HRGN shown = ::CreateRectRgn(0, 0, 0, 0);
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        ::SetRectRgn(piece, run->rect.left, run->rect.top, run->rect.right, run->rect.bottom);
        ::CombineRgn(shown, piece, covered, RGN_DIFF);
        ::CombineRgn(regions[run->kind], regions[run->kind], shown, RGN_OR);
        ::CombineRgn(covered, covered, piece, RGN_OR);
    }
    ::DeleteObject(shown);
    ::DeleteObject(piece);

    // The control draws its text once, in the text colour, into a bitmap (every repaint of a
    // Win32 edit control costs about as much as a whole one, whatever its size); there the
    // pieces take their colours, and they go onto the control together.
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    HDC dc = ::GetDC(m_hWnd);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = client.right;
    info.bmiHeader.biHeight = -client.bottom;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = client.right > 0 && client.bottom > 0
                         ? ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0)
                         : nullptr;
    HDC memory = bitmap ? ::CreateCompatibleDC(dc) : nullptr;
    if (memory) {
        HGDIOBJ old = ::SelectObject(memory, bitmap);
        const COLORREF window = ::GetSysColor(COLOR_WINDOW);
        HBRUSH background = ::CreateSolidBrush(window);
        ::FillRect(memory, &client, background);
        ::DeleteObject(background);
        QuillSetPaintColour(m_colours.text);
        ::SendMessageA(m_hWnd, WM_PRINTCLIENT, (WPARAM)memory, PRF_CLIENT);
        ::GdiFlush();
        QuillPixels pixels = {static_cast<std::uint32_t*>(bits), (int)client.right,
                              (int)client.bottom};
        std::vector<char> data;
        for (int k = 0; k < kKinds; ++k) {
            COLORREF colour = m_colours.Of((QuillColourKind)k);
            if (colour == m_colours.text) continue;
            DWORD size = ::GetRegionData(regions[k], 0, nullptr);
            data.resize(size);
            auto* rgn = reinterpret_cast<RGNDATA*>(data.data());
            if (!size || !::GetRegionData(regions[k], size, rgn)) continue;
            const RECT* rects = reinterpret_cast<const RECT*>(rgn->Buffer);
            for (DWORD i = 0; i < rgn->rdh.nCount; ++i)
                QuillRecolour(pixels, rects[i], window, m_colours.text, colour);
        }
        HRGN all = ::CreateRectRgn(0, 0, 0, 0);
        for (HRGN r : regions) ::CombineRgn(all, all, r, RGN_OR);
        ::SelectClipRgn(dc, all);
        ::HideCaret(m_hWnd);
        ::BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        ::ShowCaret(m_hWnd);
        ::SelectClipRgn(dc, nullptr);
        ::DeleteObject(all);
        ::SelectObject(memory, old);
        ::DeleteDC(memory);
        m_nLastPaints = 1;
    }
    if (bitmap) ::DeleteObject(bitmap);
    ::ReleaseDC(m_hWnd, dc);
    for (HRGN r : regions) ::DeleteObject(r);
    ::DeleteObject(covered);
}

void CQuillView::NoteScrolling() {
    if (!m_bColorCode || !m_hWnd) return;
    int first = FirstVisibleLine(m_hWnd);
    RECT format = {};
    ::SendMessageA(m_hWnd, EM_GETRECT, 0, (LPARAM)&format);
    int origin = LineOriginX(m_hWnd, first, format.left);
    if (first != m_nColouredFirst || origin != m_nColouredOrigin) QuillSetRecolour();
}

void CQuillView::OnColorCoding() {
    m_bColorCode = !m_bColorCode;
    QuillSetRecolour();
    // With coding off the whole text is drawn again in the text colour.
    Invalidate(TRUE);
}

void CQuillView::OnUpdateColorCoding(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_bColorCode); }

// The view's syntax colouring: the edit control draws all its text in the colour its parent
// hands it, so each coloured piece is repainted on its own with the paint colour set to the
// piece's colour.
#include "agents/editor/quillstate.h"
#include "agents/editor/quillview.h"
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

void CQuillView::PaintPiece(const RECT& rect, COLORREF colour) {
    QuillSetPaintColour(colour);
    ::InvalidateRect(m_hWnd, &rect, FALSE);
    ::UpdateWindow(m_hWnd);
    QuillSetPaintColour(m_colours.text);
}

void CQuillView::PaintColorCoding() {
    if (!m_bColorCode || !QuillNeedsRecolour() || !m_hWnd || m_bColouring) return;
    m_bColouring = TRUE;
    const CString text = GetText();
    const std::string& s = text.str();
    // The control's own lines (wrapped ones too), each without its line end.
    int count = GetEditCtrl().GetLineCount();
    std::vector<std::string_view> lines;
    lines.reserve((size_t)count);
    for (int i = 0; i < count; ++i) {
        int start = (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)i, 0);
        if (start < 0 || start > (int)s.size()) break;
        int length = (int)::SendMessageA(m_hWnd, EM_LINELENGTH, (WPARAM)start, 0);
        if (length < 0 || start + length > (int)s.size()) length = (int)s.size() - start;
        lines.emplace_back(s.data() + start, (size_t)length);
    }
    QuillColourMetrics metrics = MeasureColouring();
    QuillColourView view;
    view.firstVisible = FirstVisibleLine(m_hWnd);
    int selStart = 0, selEnd = 0;
    GetEditCtrl().GetSel(selStart, selEnd);
    view.caretLine = (int)::SendMessageA(m_hWnd, EM_LINEFROMCHAR, (WPARAM)selEnd, 0);
    view.caretColumn =
        selEnd - (int)::SendMessageA(m_hWnd, EM_LINEINDEX, (WPARAM)view.caretLine, 0);
    m_lastRuns = QuillPaintColorCoding(lines, metrics, view, m_colourState);
    QuillSetPaintColour(m_colours.text);
    for (const QuillColourRun& run : m_lastRuns) PaintPiece(run.rect, m_colours.Of(run.kind));
    m_nColouredFirst = view.firstVisible;
    m_nColouredOrigin = metrics.originX;
    m_bColouring = FALSE;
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

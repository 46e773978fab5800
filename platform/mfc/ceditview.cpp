// The edit view: its edit control, raw text, edit commands, find and replace, and printing.
#include "platform/mfc/ceditview.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/carchive.h"
#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cdc.h"
#include "platform/mfc/cdocument.h"
#include "platform/mfc/cfont.h"
#include "platform/mfc/cprintinfo.h"
#include "platform/mfc/stdids.h"

// Makes a view whose window is itself a Win32 edit control, so the text lives in the control and
// is fetched whenever it is searched, saved or printed. Edits come back as EN_CHANGE and mark the
// document modified. Printing works on a snapshot: OnBeginPrinting takes the text and records
// where each page starts, OnPrint draws one page from those positions, and OnEndPrinting drops
// both. LayoutText serves measuring and drawing alike, which keeps the page breaks and the printed
// lines in agreement as long as font and rectangle are the same.
IMPLEMENT_DYNCREATE(CEditView, CView)

BEGIN_MESSAGE_MAP(CEditView, CView)
ON_WM_CREATE()
ON_WM_PAINT()
ON_CONTROL_REFLECT(EN_CHANGE, OnEditChange)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_CLEAR, OnEditClear)
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_EDIT_CLEAR, OnUpdateNeedSel)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateNeedClip)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateNeedText)
END_MESSAGE_MAP()

const DWORD CEditView::dwStyleDefault =
    WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_MULTILINE | ES_NOHIDESEL;
// Scripts of up to 32 KB are opened and edited; the Win32 default of 30,000 characters would
// cut them.
const UINT CEditView::nMaxSize = 0xFFFF;

namespace {
// Case-folded copies for searching without regard to case.
CString Folded(const CString& s, BOOL bCase) {
    // Folding changes characters in place and keeps the length, so a position found in the copy is
    // also valid in the original text.
    if (bCase) return s;
    CString f = s;
    if (f.GetLength()) ::CharLowerBuffA(f.GetBuffer(0), (DWORD)f.GetLength());
    return f;
}
}  // namespace

// Four units make one average character, so 8 * 4 puts a tab stop at every eighth character.
CEditView::CEditView() : m_nTabStops(8 * 4) {}

CEditView::~CEditView() {
    if (m_hMirrorFont) ::DeleteObject(m_hMirrorFont);
}

BOOL CEditView::PreCreateWindow(CREATESTRUCT& cs) {
    CView::PreCreateWindow(cs);
    // Set after the base class has run, so that its choice of window class does not stand. The
    // styles are added to those the caller asked for; ES_NOHIDESEL keeps a found text highlighted
    // while another window has the focus.
    cs.lpszClass = "EDIT";
    cs.style |= dwStyleDefault;
    return TRUE;
}

int CEditView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CView::OnCreate(lpcs) == -1) return -1;
    GetEditCtrl().LimitText((int)nMaxSize);
    // Sends the stops to the control; a value set before the window existed was only stored.
    SetTabStops(m_nTabStops);
    return 0;
}

CEdit& CEditView::GetEditCtrl() const {
    // The view is the edit control; CEdit adds only calls on the window.
    return *reinterpret_cast<CEdit*>(const_cast<CEditView*>(this));
}

void CEditView::GetSelectedText(CString& strResult) const {
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    CString text;
    GetWindowText(text);
    strResult = text.Mid(start, end - start);
}

// The pointer leads into m_strBufferCopy and is good until the next call, which refills the copy.
// Changes made through it would not reach the control.
LPCSTR CEditView::LockBuffer() const {
    // A copy: Win32's edit buffer may be kept in another form.
    GetWindowText(m_strBufferCopy);
    return m_strBufferCopy;
}

void CEditView::UnlockBuffer() const {}

UINT CEditView::GetBufferLength() const { return (UINT)GetWindowTextLength(); }

// One stop value makes the control repeat it across the line. The control does not redraw by
// itself after the message, hence Invalidate.
void CEditView::SetTabStops(int nTabStops) {
    m_nTabStops = nTabStops;
    if (!m_hWnd) return;
    ::SendMessageA(m_hWnd, EM_SETTABSTOPS, 1, (LPARAM)&m_nTabStops);
    Invalidate(TRUE);
}

void CEditView::SetPrinterFont(CFont* pFont) { m_pPrinterFont = pFont; }

void CEditView::Serialize(CArchive& ar) { SerializeRaw(ar); }

// Stores the bare characters with no length in front, so loading takes everything from the file's
// position to its end.
void CEditView::SerializeRaw(CArchive& ar) {
    if (ar.IsStoring()) {
        CString text;
        GetWindowText(text);
        ar.Write((LPCSTR)text, (UINT)text.GetLength());
        return;
    }
    CFile* file = ar.GetFile();
    DWORD length = file->GetLength() - file->GetPosition();
    // 65535 bytes are accepted, 65536 are refused before any buffer is made.
    // CDocument::ReportSaveLoadException has a message of its own for this cause.
    if (length > nMaxSize)
        throw CArchiveException(CArchiveException::tooLarge, file->GetFilePath());
    CString text;
    UINT got = ar.Read(text.GetBufferSetLength((int)length), length);
    // The read may bring fewer bytes than asked for; the string is cut to what arrived.
    text.ReleaseBuffer((int)got);
    SetWindowText(text);
    GetEditCtrl().SetModify(FALSE);
}

void CEditView::OnEditChange() {
    // The document clears this pointer when it goes or drops the view, so it can be NULL here.
    if (m_pDocument) m_pDocument->SetModifiedFlag();
}

void CEditView::OnEditCut() { GetEditCtrl().Cut(); }
void CEditView::OnEditCopy() { GetEditCtrl().Copy(); }
void CEditView::OnEditPaste() { GetEditCtrl().Paste(); }
void CEditView::OnEditClear() { GetEditCtrl().Clear(); }
void CEditView::OnEditUndo() { GetEditCtrl().Undo(); }
void CEditView::OnEditSelectAll() { GetEditCtrl().SetSel(0, -1); }

void CEditView::OnUpdateNeedSel(CCmdUI* pCmdUI) {
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    pCmdUI->Enable(start != end);
}

void CEditView::OnUpdateNeedClip(CCmdUI* pCmdUI) {
    pCmdUI->Enable(::IsClipboardFormatAvailable(CF_TEXT));
}

void CEditView::OnUpdateEditUndo(CCmdUI* pCmdUI) {
    pCmdUI->Enable((BOOL)::SendMessageA(m_hWnd, EM_CANUNDO, 0, 0));
}

void CEditView::OnUpdateNeedText(CCmdUI* pCmdUI) { pCmdUI->Enable(GetWindowTextLength() != 0); }

// ---- find and replace

BOOL CEditView::FindText(LPCSTR lpszFind, BOOL bNext, BOOL bCase) {
    CString find(lpszFind);
    if (find.IsEmpty()) return FALSE;
    CString raw;
    GetWindowText(raw);
    CString text = Folded(raw, bCase);
    find = Folded(find, bCase);
    int start = 0, end = 0;
    GetEditCtrl().GetSel(start, end);
    int found = -1;
    if (bNext) {
        // Starting at the end of the selection keeps the current match from being found again.
        found = text.Find(find, end);
        if (found < 0) found = text.Find(find, 0);  // once round from the top
    } else {
        // The last occurrence that starts before the selection, else the last of all.
        for (int at = text.Find(find, 0); at >= 0 && at < start; at = text.Find(find, at + 1))
            found = at;
        if (found < 0)
            for (int at = text.Find(find, 0); at >= 0; at = text.Find(find, at + 1)) found = at;
    }
    if (found < 0) return FALSE;
    // The match is left selected, which is how OnReplaceSel recognises it on the next call.
    GetEditCtrl().SetSel(found, found + find.GetLength());
    return TRUE;
}

void CEditView::OnFindNext(LPCSTR lpszFind, BOOL bNext, BOOL bCase) {
    if (!FindText(lpszFind, bNext, bCase)) OnTextNotFound(lpszFind);
}

// Replaces only when the selection already is the searched text; otherwise the call just finds the
// next match, so the user sees it before it changes. After a replacement it moves on to the next
// one.
void CEditView::OnReplaceSel(LPCSTR lpszFind, BOOL bNext, BOOL bCase, LPCSTR lpszReplace) {
    CString selected;
    GetSelectedText(selected);
    if (Folded(selected, bCase) != Folded(CString(lpszFind), bCase)) {
        if (!FindText(lpszFind, bNext, bCase)) OnTextNotFound(lpszFind);
        return;
    }
    GetEditCtrl().ReplaceSel(lpszReplace, TRUE);
    if (!FindText(lpszFind, bNext, bCase)) OnTextNotFound(lpszFind);
}

void CEditView::OnReplaceAll(LPCSTR lpszFind, LPCSTR lpszReplace, BOOL bCase) {
    CString find(lpszFind), replace(lpszReplace);
    if (find.IsEmpty()) return;
    CString raw;
    GetWindowText(raw);
    // The search runs on folded copies, but the pieces between matches are taken from raw, so
    // their case survives.
    CString text = Folded(raw, bCase), key = Folded(find, bCase);
    CString result;
    int count = 0, from = 0;
    for (int at = text.Find(key, 0); at >= 0; at = text.Find(key, from)) {
        result += raw.Mid(from, at - from);
        result += replace;
        // The search goes on behind the match and never looks at the replacement, so replacing "a"
        // by "aa" ends. Matches do not overlap: "aaa" with key "aa" gives one replacement and a
        // remaining "a".
        from = at + key.GetLength();
        ++count;
    }
    if (count == 0) {
        OnTextNotFound(lpszFind);
        return;
    }
    result += raw.Mid(from);
    // One undoable change for all of them.
    GetEditCtrl().SetSel(0, -1, TRUE);
    GetEditCtrl().ReplaceSel(result, TRUE);
    GetEditCtrl().SetSel(0, 0);
}

void CEditView::OnTextNotFound(LPCSTR) { ::MessageBeep(MB_OK); }

// ---- printing

BOOL CEditView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

// Returns the object that was selected before. The caller must select it back, since the mirror
// font cannot be deleted properly while a device context still holds it.
HGDIOBJ CEditView::SelectPrintFont(CDC* pDC) {
    if (m_pPrinterFont && m_pPrinterFont->m_hObject)
        return pDC->SelectObject(m_pPrinterFont->m_hObject);
    if (!m_hMirrorFont) {
        // The screen font, as large on paper as on the screen.
        HFONT screen = GetFont();
        LOGFONTA lf = {};
        ::GetObjectA(screen ? (HGDIOBJ)screen : ::GetStockObject(SYSTEM_FONT), sizeof lf, &lf);
        HDC hdcScreen = ::GetDC(nullptr);
        int screenY = ::GetDeviceCaps(hdcScreen, LOGPIXELSY);
        int screenX = ::GetDeviceCaps(hdcScreen, LOGPIXELSX);
        ::ReleaseDC(nullptr, hdcScreen);
        // Scales by the ratio of the resolutions: a height of -16 at 96 dots per inch becomes -100
        // at 600. The sign, which tells character height from cell height, is kept.
        lf.lfHeight = ::MulDiv(lf.lfHeight, pDC->GetDeviceCaps(LOGPIXELSY), screenY);
        lf.lfWidth = ::MulDiv(lf.lfWidth, pDC->GetDeviceCaps(LOGPIXELSX), screenX);
        m_hMirrorFont = ::CreateFontIndirectA(&lf);
    }
    return pDC->SelectObject((HGDIOBJ)m_hMirrorFont);
}

void CEditView::AdjustPrintRect(CDC*, CPrintInfo*, CRect&) {}

void CEditView::OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) {
    GetWindowText(m_strPrintText);
    // A mirror font left from before was scaled for another device context and may not suit this
    // one.
    if (m_hMirrorFont) {
        ::DeleteObject(m_hMirrorFont);
        m_hMirrorFont = nullptr;
    }
    CRect page(0, 0, pDC->GetDeviceCaps(HORZRES), pDC->GetDeviceCaps(VERTRES));
    AdjustPrintRect(pDC, pInfo, page);
    // The font must be selected before paginating, because the line breaks depend on its widths.
    HGDIOBJ old = SelectPrintFont(pDC);
    Paginate(pDC, page);
    pDC->SelectObject(old);
    pInfo->SetMaxPage((UINT)m_aPageStart.GetSize());
}

// Measures page after page without drawing and notes the first character of each. The loop body
// runs at least once, so an empty text still has one page.
void CEditView::Paginate(CDC* pDC, const CRect& rectPage) {
    m_aPageStart.RemoveAll();
    UINT length = (UINT)m_strPrintText.GetLength();
    UINT start = 0;
    do {
        m_aPageStart.Add(start);
        // A fresh copy for each page, since LayoutText moves the bottom edge up to the last line
        // used.
        CRect rc = rectPage;
        UINT next = LayoutText(pDC, rc, start, length, FALSE);
        if (next <= start) break;  // not even one line fits: one page is all there is
        start = next;
    } while (start < length);
}

void CEditView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    // Without print information the context is for the screen, and there are no pages to check.
    // Otherwise printing ends after the last recorded page.
    if (pInfo)
        pInfo->m_bContinuePrinting =
            pInfo->m_nCurPage >= 1 && pInfo->m_nCurPage <= (UINT)m_aPageStart.GetSize();
}

void CEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    UINT page = pInfo->m_nCurPage;
    if (page < 1 || page > (UINT)m_aPageStart.GetSize()) return;
    UINT start = m_aPageStart.GetAt((int)page - 1);
    // A page stops where the next one starts, the last page at the end of the text; with starts 0
    // and 1800, page 1 covers 0 to 1799.
    UINT stop = page < (UINT)m_aPageStart.GetSize() ? m_aPageStart.GetAt((int)page)
                                                    : (UINT)m_strPrintText.GetLength();
    CRect rc = pInfo->m_rectDraw;
    AdjustPrintRect(pDC, pInfo, rc);
    HGDIOBJ old = SelectPrintFont(pDC);
    LayoutText(pDC, rc, start, stop, TRUE);
    pDC->SelectObject(old);
}

void CEditView::OnEndPrinting(CDC*, CPrintInfo*) {
    if (m_hMirrorFont) {
        ::DeleteObject(m_hMirrorFont);
        m_hMirrorFont = nullptr;
    }
    m_aPageStart.RemoveAll();
    m_strPrintText.Empty();
}

UINT CEditView::PrintInsideRect(CDC* pDC, RECT& rectLayout, UINT nIndexStart, UINT nIndexStop) {
    // Text already taken, such as a running print job's snapshot, is used again. The font is the
    // one the caller has selected in pDC.
    if (m_strPrintText.IsEmpty()) GetWindowText(m_strPrintText);
    return LayoutText(pDC, rectLayout, nIndexStart, nIndexStop, TRUE);
}

// Returns the index of the first character that was not laid out and sets the rectangle's bottom
// below the last line used. Only whole lines count: with top 0, bottom 100 and a line height of
// 30, three lines fit and bottom becomes 90. With bDraw FALSE the same steps run without output.
UINT CEditView::LayoutText(CDC* pDC, RECT& rectLayout, UINT nIndexStart, UINT nIndexStop,
                           BOOL bDraw) {
    const char* text = m_strPrintText;
    nIndexStop = std::min<UINT>(nIndexStop, (UINT)m_strPrintText.GetLength());
    TEXTMETRICA tm = {};
    ::GetTextMetricsA(pDC->m_hDC, &tm);
    int lineHeight = std::max<int>(tm.tmHeight + tm.tmExternalLeading, 1);
    int width = rectLayout.right - rectLayout.left;
    // Tab stops are in dialog units: a quarter of the average character width.
    int tab = std::max<int>(m_nTabStops * tm.tmAveCharWidth / 4, 1);
    // Longer runs than this never fit; it keeps the 16-bit extents from overflowing.
    UINT cap = (UINT)(8 * width / std::max<int>(tm.tmAveCharWidth, 1) + 1);
    auto extent = [&](UINT from, UINT n) {
        return pDC->GetTabbedTextExtent(text + from, (int)n, 1, &tab).cx;
    };
    int y = rectLayout.top;
    UINT i = nIndexStart;
    while (i < nIndexStop && y + lineHeight <= rectLayout.bottom) {
        // e is the end of the line as typed; j walks through it, one printed line at a time.
        UINT e = i;
        while (e < nIndexStop && text[e] != '\r' && text[e] != '\n') ++e;
        UINT j = i;
        if (j == e) y += lineHeight;  // an empty line
        while (j < e && y + lineHeight <= rectLayout.bottom) {
            // The most characters that fit, then back to the last blank among them.
            UINT rest = std::min(e - j, cap);
            UINT n;
            if (extent(j, rest) <= width) {
                n = rest;
            } else {
                UINT lo = 0, hi = rest;  // extent(lo) fits, extent(hi) does not
                // Halves the gap until lo is the largest count that fits. If 10 characters are
                // left and 6 fit, (lo, hi) goes (0,10), (5,10), (5,7), (6,7).
                while (hi - lo > 1) {
                    UINT mid = (lo + hi) / 2;
                    if (extent(j, mid) <= width)
                        lo = mid;
                    else
                        hi = mid;
                }
                // At least one character is taken even when none fits, or the loop would never
                // advance.
                n = std::max<UINT>(lo, 1);
            }
            if (j + n < e) {
                // The blank stays at the end of the upper line: if 8 characters of "hello world"
                // fit, the blank at 5 gives n = 6 and "world" starts the next line. A word without
                // a blank is broken where the width ends.
                for (UINT k = j + n; k > j + 1; --k) {
                    if (text[k - 1] == ' ' || text[k - 1] == '\t') {
                        n = k - j;
                        break;
                    }
                }
            }
            if (bDraw)
                pDC->TabbedTextOut(rectLayout.left, y, text + j, (int)n, 1, &tab, rectLayout.left);
            y += lineHeight;
            j += n;
        }
        if (j < e) {  // the page ends inside the line
            // The next page resumes inside this line, so no line break is skipped here.
            i = j;
            break;
        }
        i = e;
        // Takes "\r\n" as one break, and a lone "\r" or "\n" as one too.
        if (i < nIndexStop && text[i] == '\r') ++i;
        if (i < nIndexStop && text[i] == '\n') ++i;
    }
    rectLayout.bottom = y;
    return i;
}

// The spreadsheet grid wrapper: attaching, columns and rows, view state, the grid commands and
// the event hooks.
#include "agents/manager/spreadctrl.h"

#include <cstring>

#include "agents/manager/gridres.h"
#include "agents/manager/managerfiles.h"
#include "agents/manager/sortdlg.h"
#include "platform/mfc/ccmdui.h"
#include "platform/mfc/cfile.h"
#include "platform/mfc/cfiledialog.h"
#include "platform/mfc/cprintdialog.h"
#include "platform/mfc/msgbox.h"
#include "platform/spread/spreadgrid.h"
#include "platform/spread/spreadprops.h"

// Wraps a spreadsheet control that is driven through properties: a method sets the current column
// and row, then reads or writes the cell, row or block they name. Such calls leave the current
// cell moved, so their order matters. Attach sets the font and builds the headers from the column
// lists; AddRow gives each row a key, by which RestoreRowOrder brings back an order kept by
// SaveRowKeys. Commands arrive through the message map and control events through DispatchEvent.
// OnDestroy saves the layout that ApplyColumns loads the next time.
IMPLEMENT_DYNAMIC(CSpreadCtrl, CVBItemCtrl)

namespace {
// The Save As dialog for tables. The Windows 3.1 dialog as Wine serves it does not add the
// default extension, so a name without one gets ".tbl" here, and the overwrite question is
// asked of that name.
class CTableFileDialog : public CFileDialog {
  public:
    explicit CTableFileDialog(CWnd* pParent)
        : CFileDialog(FALSE, "tbl", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                      "Wispen tables | *.tbl ||", pParent) {}

  protected:
    // FALSE accepts the name, TRUE keeps the dialog open. "a" becomes "a.tbl", while a name with a
    // dot, such as "a.b", is accepted as typed.
    BOOL OnFileNameOK() override {
        CString name = GetFileName();
        if (name.IsEmpty() || name.Find('.') >= 0) return FALSE;
        CString path = GetPathName() + ".tbl";
        // The closing null needs room too, hence >=: a path of 260 characters does not fit a
        // buffer of 260.
        if ((DWORD)path.GetLength() >= m_ofn.nMaxFile) return TRUE;
        if (::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES) {
            CString question = path + " already exists.\nDo you want to replace it?";
            if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return TRUE;
        }
        lstrcpynA(m_ofn.lpstrFile, path, m_ofn.nMaxFile);
        return FALSE;
    }
};
}  // namespace

// Raised by the constructor and lowered by the destructor, so it counts wrapper objects, attached
// or not.
int CSpreadCtrl::s_nAlive = 0;

BEGIN_MESSAGE_MAP(CSpreadCtrl, CVBItemCtrl)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
ON_COMMAND(ID_INVERT_SELECTION, OnInvertSelection)
ON_UPDATE_COMMAND_UI(ID_INVERT_SELECTION, OnUpdateInvertSelection)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_UPDATE_COMMAND_UI(ID_FILE_PRINT, OnUpdateNeedsRows)
ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, OnUpdateNeedsRows)
ON_COMMAND(ID_SORT_ASCENDING_DLG, OnSortAscendingDlg)
ON_UPDATE_COMMAND_UI(ID_SORT_ASCENDING_DLG, OnUpdateSortDlg)
ON_COMMAND(ID_SORT_DESCENDING_DLG, OnSortDescendingDlg)
ON_UPDATE_COMMAND_UI(ID_SORT_DESCENDING_DLG, OnUpdateSortDlg)
ON_COMMAND(ID_POPUP_SORT_ASCENDING, OnPopupSortAscending)
ON_COMMAND(ID_POPUP_SORT_DESCENDING, OnPopupSortDescending)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CSpreadCtrl::CSpreadCtrl(UINT nIDPopupMenu) : m_nIDPopupMenu((WORD)nIDPopupMenu) { ++s_nAlive; }

CSpreadCtrl::~CSpreadCtrl() { --s_nAlive; }

// ---- properties used all over

long CSpreadCtrl::GetRowCount() { return CSpreadProperty<long>(this, SPP_MAXROWS); }
void CSpreadCtrl::SetRowCount(long lRows) { CSpreadProperty<long>(this, SPP_MAXROWS) = lRows; }
long CSpreadCtrl::GetColCount() { return CSpreadProperty<long>(this, SPP_MAXCOLS); }
// The rows that hold data, as against the size of the sheet from GetRowCount. AddRow appends after
// the data and sets the size to match.
long CSpreadCtrl::GetDataRowCount() { return CSpreadProperty<long>(this, SPP_DATAROWS); }
int CSpreadCtrl::GetSelectionMode() { return CSpreadProperty<short>(this, SPP_SELECTMODE); }
void CSpreadCtrl::SetRedraw(BOOL bOn) { CSpreadProperty<bool>(this, SPP_REDRAW) = bOn != FALSE; }
void CSpreadCtrl::DoAction(int nAction) {
    CSpreadProperty<short>(this, SPP_ACTION) = (short)nAction;
}

// Makes a cell current for the properties that follow. Row 0 is the header row; the sorts pass -1
// for both instead of naming one cell.
void CSpreadCtrl::SetCell(long lCol, long lRow) {
    CSpreadProperty<long>(this, SPP_COL) = lCol;
    CSpreadProperty<long>(this, SPP_ROW) = lRow;
}

CString CSpreadCtrl::GetCellText(long lCol, long lRow) {
    SetCell(lCol, lRow);
    return CSpreadProperty<CString>(this, SPP_TEXT);
}

void CSpreadCtrl::SetCellText(long lCol, long lRow, LPCSTR lpszText) {
    SetCell(lCol, lRow);
    CSpreadProperty<CString>(this, SPP_TEXT) = CString(lpszText);
}

// The current cell is one corner of the block, so a SetCell after this call would shift the block.
void CSpreadCtrl::SetBlock(long lCol, long lRow, long lCol2, long lRow2) {
    SetCell(lCol, lRow);
    CSpreadProperty<long>(this, SPP_COL2) = lCol2;
    CSpreadProperty<long>(this, SPP_ROW2) = lRow2;
}

// ---- attaching, columns and rows

BOOL CSpreadCtrl::Attach(CWnd* pDialog, UINT nID, BOOL bFlag) {
    if (!CVBItemCtrl::Attach(pDialog, nID, bFlag)) return FALSE;
    DoAction(SPA_ATTACHED);
    CSpreadProperty<bool>(this, SPP_KEPT_103) = true;
    CSpreadProperty<bool>(this, SPP_KEPT_114) = false;
    LOGFONT lf = {};
    // A positive height is that of the character cell, internal leading included; a negative one
    // would measure the characters alone.
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lstrcpynA(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE);
    // m_font must hold no font when CreateFontIndirect attaches the new one.
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    SetFont(m_font, FALSE);
    // AddColumns must come first, since ApplyColumns works from the lists that AddColumn fills.
    AddColumns();
    ApplyColumns();
    return TRUE;
}

// The three lists run in step: entry i of each describes the same column.
void CSpreadCtrl::AddColumn(UINT nIDHeader, WORD nWidth, WORD nColumn) {
    CString header;
    header.LoadString(nIDHeader);
    m_headers.AddTail(header);
    m_widths.Add(nWidth);
    m_columns.Add(nColumn);
}

void CSpreadCtrl::ApplyColumns() {
    // The count is the number of entries, so the numbers in m_columns must lie between 1 and that
    // count; they need not follow the order of the entries.
    CSpreadProperty<long>(this, SPP_MAXCOLS) = m_columns.GetSize();
    CSpreadProperty<long>(this, SPP_ROW) = 0;
    POSITION pos = m_headers.GetHeadPosition();
    for (int i = 0; i < m_columns.GetSize() && pos; ++i) {
        CSpreadProperty<long>(this, SPP_COL) = m_columns[i];
        CSpreadProperty<CString>(this, SPP_TEXT) = m_headers.GetNext(pos);
        CSpreadProperty<float>(this, SPP_COLWIDTH, m_columns[i]) = (float)m_widths[i];
    }
    // The layout the user left replaces the widths and headers just set.
    if (!m_strLayoutFile.IsEmpty())
        CSpreadProperty<CString>(this, SPP_LAYOUTFILE) = ResolveManagerFile(m_strLayoutFile);
}

void CSpreadCtrl::AddRow(LPCSTR lpszText) {
    // With 4 rows of data the new row is 5: the sheet gets 5 rows, the text goes to the block that
    // spans row 5, and 5 becomes the row's key.
    long n = GetDataRowCount() + 1;
    SetRowCount(n);
    SetBlock(1, n, GetColCount(), n);
    CSpreadProperty<CString>(this, SPP_CLIPTEXT) = CString(lpszText);
    _SpreadSetRowItemData(m_hWnd, n, n);
}

// MoveRow carries the key along, so it identifies a row's content and not its place.
long CSpreadCtrl::RowKey(long lRow) { return _SpreadGetRowItemData(m_hWnd, lRow); }

// ---- view state and row order

void CSpreadCtrl::ApplyFont(LPCSTR lpszFace, int nSize, COLORREF crColor, int nStyle) {
    // The block starts at column 0 and row 0, so the headers take the font as well.
    SetBlock(0, 0, GetColCount(), GetRowCount());
    // Block mode applies each setting below to the whole block. It is switched off at the end so
    // that later settings reach a single cell again.
    CSpreadProperty<bool>(this, SPP_BLOCKMODE) = true;
    CSpreadProperty<CString>(this, SPP_FONTNAME) = CString(lpszFace);
    CSpreadProperty<float>(this, SPP_FONTSIZE) = (float)nSize;
    CSpreadProperty<long>(this, SPP_FORECOLOR) = (long)crColor;
    // nStyle is a sum of bits: 5 means bold and struck out.
    CSpreadProperty<bool>(this, SPP_FONTBOLD) = (nStyle & 1) != 0;
    CSpreadProperty<bool>(this, SPP_FONTITALIC) = (nStyle & 2) != 0;
    CSpreadProperty<bool>(this, SPP_FONTSTRIKE) = (nStyle & 4) != 0;
    CSpreadProperty<bool>(this, SPP_FONTUNDERLINE) = (nStyle & 8) != 0;
    CSpreadProperty<bool>(this, SPP_BLOCKMODE) = false;
}

void CSpreadCtrl::GetScrollPos(long& lTopRow, long& lLeftCol) {
    lTopRow = CSpreadProperty<long>(this, SPP_TOPROW);
    lLeftCol = CSpreadProperty<long>(this, SPP_LEFTCOL);
}

void CSpreadCtrl::SetScrollPos(long lTopRow, long lLeftCol) {
    CSpreadProperty<long>(this, SPP_TOPROW) = lTopRow;
    CSpreadProperty<long>(this, SPP_LEFTCOL) = lLeftCol;
}

// Keeps row numbers, not keys. If the rows have been reordered since, RestoreRowOrder must run
// before RestoreSelectedRows, or the marks land on other rows.
void CSpreadCtrl::SaveSelectedRows(CDWordArray& rows) {
    rows.RemoveAll();
    long n = GetRowCount();
    for (long r = 1; r <= n; ++r) {
        CSpreadProperty<long>(this, SPP_ROW) = r;
        if (CSpreadProperty<bool>(this, SPP_ROWMARKED)) rows.Add((DWORD)r);
    }
}

// Adds marks without clearing those already set.
void CSpreadCtrl::RestoreSelectedRows(const CDWordArray& rows) {
    for (int i = 0; i < rows.GetSize(); ++i) {
        CSpreadProperty<long>(this, SPP_ROW) = (long)rows[i];
        CSpreadProperty<bool>(this, SPP_ROWMARKED) = true;
    }
}

void CSpreadCtrl::SaveRowKeys(CDWordArray& keys) {
    long n = GetRowCount();
    keys.SetSize(n);
    // Row r goes to index r - 1, the place from which RestoreRowOrder works out its target row.
    for (long r = 1; r <= n; ++r) keys[r - 1] = (DWORD)RowKey(r);
}

// Searches the rows after lStart, so 0 starts at row 1. Returns 0 when the key is not found, which
// is no data row.
long CSpreadCtrl::FindRowByKey(long lKey, long lStart) {
    long n = GetRowCount();
    for (long r = lStart + 1; r <= n; ++r)
        if (RowKey(r) == lKey) return r;
    return 0;
}

// Moves a row up, so lFrom must be greater than lTo; otherwise the insertion would not shift the
// source. From 4 to 2: an empty row 2 is inserted, the source is now row 5, its cells move to row
// 2 and row 5 is deleted.
void CSpreadCtrl::MoveRow(long lFrom, long lTo) {
    // Read before the insertion shifts the rows, and set again on the target once the cells have
    // moved.
    long data = _SpreadGetRowItemData(m_hWnd, lFrom);
    CSpreadProperty<long>(this, SPP_ROW) = lTo;
    DoAction(SPA_INSERTROW);
    long source = lFrom + 1;  // the insertion pushed the source row down
    SetBlock(1, source, GetColCount(), source);
    CSpreadProperty<long>(this, SPP_DESTCOL) = 1;
    CSpreadProperty<long>(this, SPP_DESTROW) = lTo;
    CSpreadProperty<bool>(this, SPP_BLOCKMODE) = true;
    DoAction(SPA_MOVEBLOCK);
    CSpreadProperty<bool>(this, SPP_BLOCKMODE) = false;
    _SpreadSetRowItemData(m_hWnd, lTo, data);
    CSpreadProperty<long>(this, SPP_ROW) = source;
    DoAction(SPA_DELETEROW);
}

void CSpreadCtrl::RestoreRowOrder(const CDWordArray& keys) {
    long rows = GetRowCount();
    SetRowCount(rows + 1);  // the spare row that keeps the last row in while rows move
    // Rows 1 to i have been dealt with, so the search starts after them and each move goes up. For
    // keys 3, 1, 2 over rows keyed 1, 2, 3, the last row moves to the top and the other two then
    // fit.
    for (int i = 0; i < keys.GetSize(); ++i) {
        long r = FindRowByKey((long)keys[i], i);
        if (r != 0 && r != i + 1) MoveRow(r, i + 1);
    }
    SetRowCount(rows);
}

// Returns 0 without data and in modes other than 0, 2 and 3. A row that is found also becomes the
// current row for the properties read next.
long CSpreadCtrl::GetSelectedRow() {
    if (GetDataRowCount() == 0) return 0;
    long row = 0;
    switch (GetSelectionMode()) {
        case 0:
            row = CSpreadProperty<long>(this, SPP_ACTIVEROW);
            break;
        case 2:
        case 3:
            row = CSpreadProperty<long>(this, SPP_SELFIRSTROW);
            break;
    }
    if (row) CSpreadProperty<long>(this, SPP_ROW) = row;
    return row;
}

BOOL CSpreadCtrl::SaveLayout(LPCSTR lpszFile) {
    CString path = ResolveManagerFile(lpszFile);
    // The layout is written under a new name and committed last, so a failure before that point
    // writes nothing to the path itself.
    CString fresh = NewFileName(path);
    CFile file;
    if (!file.Open(fresh, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    // The control is given a channel number rather than a file, so the open file is bound to
    // channel 1 for this one action.
    CVBControl::OpenChannel(&file, 1);
    CVBControl::SetNumProperty("FileNum", 1L);
    CVBControl::SetNumProperty("Action", 9L);
    CVBControl::CloseChannel(1);
    // The action hands back no result here; the file's length shows whether anything was written.
    BOOL written = file.GetLength() > 0;
    // Abort closes the file without throwing. It was opened for exclusive use, so it must be
    // closed before it is deleted or committed.
    file.Abort();
    if (!written) {
        ::DeleteFileA(fresh);
        return FALSE;
    }
    return CommitNewFile(path);
}

void CSpreadCtrl::SortByColumn(long lCol, int nOrder) {
    long activeCol = CSpreadProperty<long>(this, SPP_ACTIVECOL);
    long activeRow = CSpreadProperty<long>(this, SPP_ACTIVEROW);
    SetCell(0, 0);
    DoAction(SPA_ACTIVATE);
    SetCell(-1, -1);
    CSpreadProperty<long>(this, SPP_SORTCOL, 1) = lCol;
    CSpreadProperty<short>(this, SPP_SORTORDER, 1) = (short)nOrder;
    DoAction(SPA_SORT);
    // The active cell returns to its old position, not to its old data: another row may lie there
    // after the sort.
    SetCell(activeCol, activeRow);
    DoAction(SPA_ACTIVATE);
}

// ---- events

void CSpreadCtrl::DispatchEvent(int nEvent, LPVOID lpParams) {
    auto* event = static_cast<SpreadEvent*>(lpParams);
    if (!event) return;
    long* p = event->params;
    switch (nEvent) {
        case EventClick:
            Click(p[0], p[1]);
            break;
        case EventDblClick:
            DblClick(p[0], p[1]);
            break;
        case EventLeaveCell: {
            // The fifth parameter goes both ways: LeaveCell may change cancel, and the answer is
            // written back into the event.
            BOOL cancel = p[4] != 0;
            LeaveCell(p[0], p[1], p[2], p[3], cancel);
            p[4] = cancel ? 1 : 0;
            break;
        }
        case EventRightClick:
            RightClick((int)p[0], p[1], p[2], p[3], p[4]);
            break;
    }
}

void CSpreadCtrl::RightClick(int nClickType, long lCol, long lRow, long, long) {
    if (nClickType != 0 || lRow != SPREAD_HEADER_ROW) return;
    // Loaded at the first use; a failed load leaves the flag unset, so the next click tries again.
    if (!m_bPopupReady) {
        if (!m_popup.LoadMenu(m_nIDPopupMenu)) return;
        m_bPopupReady = TRUE;
    }
    CMenu* entries = m_popup.GetSubMenu(0);
    if (!entries) return;
    // The row count may have changed since the last click.
    UINT state = GetRowCount() >= 2 ? MF_ENABLED : MF_GRAYED;
    for (int i = 0; i < entries->GetMenuItemCount(); ++i)
        entries->EnableMenuItem(i, MF_BYPOSITION | state);
    // The chosen command arrives as a separate message, so its handler needs the column from a
    // member.
    m_lRightClickCol = lCol;
    CSpreadProperty<short>(this, SPP_SORTWHAT) = 0;
    POINT pt;
    ::GetCursorPos(&pt);
    entries->TrackPopupMenu(TPM_CENTERALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
}

void CSpreadCtrl::OnPopupSortAscending() { SortByColumn(m_lRightClickCol, 1); }
void CSpreadCtrl::OnPopupSortDescending() { SortByColumn(m_lRightClickCol, 2); }

// ---- commands

void CSpreadCtrl::OnEditCopy() { DoAction(SPA_CLIPBOARD); }

void CSpreadCtrl::OnUpdateEditCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(CSpreadProperty<long>(this, SPP_SELECTED) != 0);
}

void CSpreadCtrl::OnEditSelectAll() {
    long rows = GetDataRowCount();
    // Modes 0 and 2 select one block, 4 and 5 mark row by row; in other modes nothing happens.
    switch (GetSelectionMode()) {
        case 0:
        case 2:
            SetBlock(1, 1, GetColCount(), rows);
            DoAction(SPA_SELECTBLOCK);
            break;
        case 4:
        case 5:
            // Held back so that the grid does not repaint for each marked row.
            SetRedraw(FALSE);
            for (long r = 1; r <= rows; ++r) {
                CSpreadProperty<long>(this, SPP_ROW) = r;
                CSpreadProperty<bool>(this, SPP_ROWMARKED) = true;
            }
            SetRedraw(TRUE);
            break;
    }
}

void CSpreadCtrl::OnUpdateEditSelectAll(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CSpreadCtrl::OnInvertSelection() {
    int mode = GetSelectionMode();
    if (mode != 4 && mode != 5) return;
    long rows = GetDataRowCount();
    SetRedraw(FALSE);
    for (long r = 1; r <= rows; ++r) {
        CSpreadProperty<long>(this, SPP_ROW) = r;
        // This object stands for the property of the current row and is no copy: reading it asks
        // the grid, assigning to it sets the opposite mark.
        CSpreadProperty<bool> marked(this, SPP_ROWMARKED);
        marked = !marked;
    }
    SetRedraw(TRUE);
}

void CSpreadCtrl::OnUpdateInvertSelection(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

void CSpreadCtrl::OnUpdateNeedsRows(CCmdUI* pCmdUI) { pCmdUI->Enable(GetRowCount() > 0); }

void CSpreadCtrl::OnFilePrint() {
    CPrintDialog dlg(FALSE, PD_NOSELECTION | PD_NOPAGENUMS | PD_USEDEVMODECOPIES, this);
    if (dlg.DoModal() != IDOK) return;
    CString status, page;
    AfxFormatString2(status, IDS_PRINT_USING, dlg.GetDeviceName(), dlg.GetPortName());
    page.LoadString(IDS_PRINT_PAGE);
    CSpreadProperty<CString>(this, SPP_PRINTSTATUS) = status;
    CSpreadProperty<CString>(this, SPP_PRINTPAGE) = page;
    CSpreadProperty<short>(this, SPP_PRINTTYPE) = 0;
    // The grid prints on the printer the user chose, not on the default one.
    HDC printer = dlg.GetPrinterDC() ? dlg.GetPrinterDC() : dlg.CreatePrinterDC();
    if (!printer) return;
    CSpreadProperty<long>(this, SPP_PRINTERDC) = (long)(LONG_PTR)printer;
    DoAction(SPA_PRINT);
    ::DeleteDC(printer);
    // The device context is gone, so its handle must not stay in the dialog's data.
    dlg.m_pd.hDC = nullptr;
}

void CSpreadCtrl::OnFileSaveAs() {
    CTableFileDialog dlg(this);
    if (dlg.DoModal() != IDOK) return;
    _SpreadSaveTabFile(m_hWnd, dlg.GetPathName());
}

void CSpreadCtrl::OnSortAscendingDlg() {
    CSortDlg dlg(this, TRUE);
    dlg.DoModal();
}

void CSpreadCtrl::OnSortDescendingDlg() {
    CSortDlg dlg(this, FALSE);
    dlg.DoModal();
}

// With fewer than two rows there is no order to change; the header's popup menu uses the same
// limit.
void CSpreadCtrl::OnUpdateSortDlg(CCmdUI* pCmdUI) { pCmdUI->Enable(GetRowCount() >= 2); }

void CSpreadCtrl::OnDestroy() {
    // The layout file keeps the columns, widths and settings, never the rows.
    if (!m_strLayoutFile.IsEmpty()) {
        SetRowCount(0);
        SaveLayout(m_strLayoutFile);
    }
    // WM_DESTROY is passed on last, because the steps above still need the control to answer.
    Default();
}

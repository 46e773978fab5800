// The wrapper of one spreadsheet grid of the manager's pages and dialogs: it takes the control
// over from its dialog, gives it its defaults, columns and font, keeps its layout file, offers
// its row operations and view state, serves the commands that act on a grid (copy, select all,
// invert selection, print, save as a table, sorting) and turns the grid's events into hooks.
#pragma once
#include "agents/manager/vbitemctrl.h"
#include "platform/mfc/cdwordarray.h"
#include "platform/mfc/cfont.h"
#include "platform/mfc/cmenu.h"
#include "platform/mfc/cstringlist.h"
#include "platform/mfc/cwordarray.h"

class CCmdUI;

// A reference to one of the grid's properties.
template <typename T>
using CSpreadProperty = CVBXProperty<T>;

class CSpreadCtrl : public CVBItemCtrl {
    DECLARE_DYNAMIC(CSpreadCtrl)
  public:
    explicit CSpreadCtrl(UINT nIDPopupMenu);
    ~CSpreadCtrl() override;

    // Takes the grid over, gives it its defaults and font, its columns and its layout file.
    BOOL Attach(CWnd* pDialog, UINT nID, BOOL bFlag) override;
    virtual void ApplyColumns();
    virtual void AddColumns() {}
    // A new last row whose cells, from column 1, are the TAB-separated fields of the text; its
    // row data is its row number.
    virtual void AddRow(LPCSTR lpszText);
    // What identifies a row across sorting.
    virtual long RowKey(long lRow);

    // The grid's events, by their numbers; DispatchEvent calls the hook with the event block's
    // parameters and writes the by-reference ones back.
    enum { EventClick = 4, EventDblClick = 10, EventLeaveCell = 22, EventRightClick = 32 };
    void DispatchEvent(int nEvent, LPVOID lpParams);
    virtual void Click(long lCol, long lRow) { (void)lCol, (void)lRow; }
    virtual void DblClick(long lCol, long lRow) { (void)lCol, (void)lRow; }
    virtual void LeaveCell(long lCol, long lRow, long lNewCol, long lNewRow, BOOL& bCancel) {
        (void)lCol, (void)lRow, (void)lNewCol, (void)lNewRow, (void)bCancel;
    }
    virtual void RightClick(int nClickType, long lCol, long lRow, long x, long y);

    void AddColumn(UINT nIDHeader, WORD nWidth, WORD nColumn);
    // The face, size (points), colour and style (1 bold, 2 italic, 4 strike-out, 8 underline)
    // of every cell, headers included.
    void ApplyFont(LPCSTR lpszFace, int nSize, COLORREF crColor, int nStyle);
    void GetScrollPos(long& lTopRow, long& lLeftCol);
    void SetScrollPos(long lTopRow, long lLeftCol);
    void SaveSelectedRows(CDWordArray& rows);
    void RestoreSelectedRows(const CDWordArray& rows);
    // The row keys of every row, in display order.
    void SaveRowKeys(CDWordArray& keys);
    // Puts the rows back into an order that SaveRowKeys saved.
    void RestoreRowOrder(const CDWordArray& keys);
    // Moves the row `from` before the row `to` (from > to), with its row data.
    void MoveRow(long lFrom, long lTo);
    // The first row after lStart whose key is lKey; 0 when none.
    long FindRowByKey(long lKey, long lStart);
    // The grid's layout (not its rows) to the file; FALSE when it could not be written.
    BOOL SaveLayout(LPCSTR lpszFile);
    // The selected row by the selection mode, made the current row; 0 when none.
    long GetSelectedRow();

    // Number properties used all over.
    long GetRowCount();
    void SetRowCount(long lRows);
    long GetColCount();
    long GetDataRowCount();
    void SetCell(long lCol, long lRow);
    CString GetCellText(long lCol, long lRow);
    void SetCellText(long lCol, long lRow, LPCSTR lpszText);
    void SetBlock(long lCol, long lRow, long lCol2, long lRow2);
    void SetRedraw(BOOL bOn);
    void DoAction(int nAction);
    int GetSelectionMode();
    // Sorts the whole sheet by one column, keeping the active cell; order 1 up, 2 down.
    void SortByColumn(long lCol, int nOrder);

    void SetLayoutFile(LPCSTR lpszName) { m_strLayoutFile = lpszName; }
    const CString& GetLayoutFile() const { return m_strLayoutFile; }
    const CStringList& GetHeaders() const { return m_headers; }

    // Commands.
    void OnEditCopy();
    void OnUpdateEditCopy(CCmdUI* pCmdUI);
    void OnEditSelectAll();
    void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    void OnInvertSelection();
    void OnUpdateInvertSelection(CCmdUI* pCmdUI);
    void OnFilePrint();
    void OnFileSaveAs();
    void OnUpdateNeedsRows(CCmdUI* pCmdUI);
    void OnSortAscendingDlg();
    void OnSortDescendingDlg();
    void OnUpdateSortDlg(CCmdUI* pCmdUI);
    void OnPopupSortAscending();
    void OnPopupSortDescending();
    void OnDestroy();

  protected:
    CString m_strLayoutFile;
    CStringList m_headers;
    CWordArray m_columns;
    CWordArray m_widths;
    long m_lRightClickCol = 0;
    short m_bPopupReady = FALSE;
    CMenu m_popup;
    WORD m_nIDPopupMenu;
    CFont m_font;

    DECLARE_MESSAGE_MAP()

  private:
    static int s_nAlive;
};

// The spreadsheet grid window: the sheet (spreadsheet.h) drawn with its headers, scrolled,
// selected with the mouse and keys, edited in place, printed, copied and saved, with a typed
// API for the program. The numbered properties and actions (spreadprops.h) map onto it.
//
// In-place editing (selection modes 0 and 2): typing a character or F2 opens the cell's
// editor; Enter takes the text, Esc drops it, Tab, Shift+Tab, Up and Down take it and move.
// Events go to the parent as the registered message SPREAD_EVENT_MESSAGE, wParam
// MAKEWPARAM(control id, event number), lParam the SpreadEvent block; the parent answers
// by-reference parameters (LEAVECELL's cancel flag) in that block.
#pragma once
#include <windows.h>

#include <map>
#include <string>

#include "platform/spread/spreadsheet.h"

#define SPREAD_CLASS "SpreadGrid"
#define SPREAD_EVENT_MESSAGE "SpreadGridEvent"

// Event numbers and their parameters (SpreadEvent::params, in this order):
//   CLICK, DBLCLICK: column, row (0 for the headers)
//   LEAVECELL: column, row (-1, -1 when no cell was active), new column, new row (-1, -1 when
//              the editor lost the focus to another window), cancel (non-zero: stay)
//   RIGHTCLICK: click type (0 single, 1 double), column, row (SPREAD_HEADER_ROW for the
//               column-header row), x, y (client coordinates)
enum { SPE_CLICK = 4, SPE_DBLCLICK = 10, SPE_LEAVECELL = 22, SPE_RIGHTCLICK = 32 };
#define SPREAD_HEADER_ROW (-32767L)

struct SpreadEvent {
    HWND grid;
    int id;            // the grid's control id
    int number;        // SPE_...
    const char* name;  // "CLICK", "DBLCLICK", "LEAVECELL", "RIGHTCLICK"
    int count;         // parameters used
    long params[5];
};

// Registers the window class (global to the process); safe to call again.
BOOL Spread_Register(HINSTANCE instance);
UINT Spread_EventMessage();

class SpreadGrid {
  public:
    static SpreadGrid* Of(HWND grid);  // null for any other window
    HWND Window() const { return hwnd_; }

    // The sheet; after changing it directly, call Changed().
    SpreadSheet& Sheet() { return sheet_; }
    const SpreadSheet& Sheet() const { return sheet_; }
    void Changed();  // repaints and sets the scroll bars, unless redrawing is off
    bool Redraw() const { return redraw_; }
    void SetRedraw(bool on);
    bool ScrollBarsAsNeeded() const { return bars_as_needed_; }
    void SetScrollBarsAsNeeded(bool on);
    void SetView(long top_row, long left_col);  // the first scrolled row and column
    void FontChanged();                         // the sheet's font description changed

    // Whether the text of the cell last edited changed; cleared when the user moves on.
    bool CellChanged() const { return cell_changed_; }
    void SetCellChanged(bool on) { cell_changed_ = on; }
    bool Editing() const { return editing_; }
    bool StartEdit(const std::string* typed = nullptr);  // the active cell's editor
    void CommitEdit();
    void CancelEdit();

    // Actions on the current cell and block.
    void ActivateCell();  // (Col, Row) becomes the active cell
    void SelectBlock();
    void DeleteRow();
    void InsertRow();
    void MoveBlock();  // to the destination column and row
    void CopyBlock();
    void Sort();
    bool CopyToClipboard();  // the selection as tab-separated text
    // Prints every data row on the printer (the default printer when null); pages printed,
    // 0 when nothing could be printed.
    int Print(HDC printer);
    bool SaveLayout(HANDLE file);  // the layout and the cells, to an open file
    bool LoadLayout(const std::string& path);
    bool SaveTabFile(const std::string& path);  // the data rows; the old file stays on failure
    double NeededWidth(long col);               // in characters, for the widest text

    // Where a cell is shown, in client coordinates; false when it is scrolled out of view.
    bool CellRect(long col, long row, RECT* rect) const;

    // Kept for the numbered properties.
    std::string layout_name, print_status, print_page = "Page #/p";
    long print_type = 0;
    HANDLE file_channel = nullptr;
    HDC printer = nullptr;
    std::map<int, long> kept;  // settings the grid keeps without acting on them

  private:
    friend LRESULT CALLBACK SpreadGrid_WindowProc(HWND, UINT, WPARAM, LPARAM);
    friend LRESULT CALLBACK SpreadGrid_EditorProc(HWND, UINT, WPARAM, LPARAM);
    explicit SpreadGrid(HWND hwnd) : hwnd_(hwnd) {}
    ~SpreadGrid();

    // Geometry.
    int ColWidth(long col) const;
    int HeaderHeight() const { return row_h_; }
    int PageRows() const;
    int PageCols() const;
    bool Hit(int x, int y, long* col, long* row) const;  // false outside the cells
    int ResizeEdge(int x, int y) const;                  // column whose right edge is at x, or -1
    void ScrollIntoView(long col, long row);
    void UpdateScroll();
    void Invalidate();

    // Input.
    bool MoveActive(long col, long row);  // LEAVECELL first; false when refused
    void OnButtonDown(int x, int y, bool dbl, WPARAM keys);
    void OnMouseMove(int x, int y);
    void OnButtonUp();
    void OnRightButton(int x, int y, bool dbl);
    void OnKey(WPARAM key);
    void OnEditorKey(WPARAM key);
    void OnScroll(int bar, int code);
    void SelectRows(long row, bool ctrl, bool shift);
    void DragTo(long col, long row);
    bool Fire(int number, int count, long* params);  // false when the grid went away

    void TakeEdit(bool refocus);
    void RebuildFont(const LOGFONTA* given);  // the sheet's description, or a given font
    void Paint(HDC dc, const RECT& area);

    HWND hwnd_;
    SpreadSheet sheet_;
    HFONT font_ = nullptr;
    LOGFONTA logfont_ = {};
    int char_w_ = 7, row_h_ = 18, digit_w_ = 7;
    bool redraw_ = true, bars_as_needed_ = false, focus_ = false;
    bool cell_changed_ = false, editing_ = false;
    SCROLLINFO vert_ = {}, horz_ = {};  // as last set
    HWND editor_ = nullptr;
    WNDPROC editor_proc_ = nullptr;
    long edit_col_ = 0, edit_row_ = 0;
    bool dragging_ = false;
    long anchor_col_ = 0, anchor_row_ = 0;  // where a block or row range starts
    long corner_col_ = 0, corner_row_ = 0;  // the block's moving corner under Shift+arrows
    long resizing_ = -1;                    // the column being resized
};

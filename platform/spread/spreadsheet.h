// The grid's sheet: cells in rows and columns, where row 0 holds the column headers and column
// 0 the row headers; column attributes, 32-bit row and column data, the current cell and
// block, the active cell, the selection, row insert/delete/move/copy, block text and sorting.
// No window calls: the grid window (spreadgrid.cpp) draws and drives it, and it is tested
// alone.
//
// Rows keep a fixed count: inserting a row pushes the last one out and deleting one leaves an
// empty row at the end. Rows after the last one stored are empty and cost nothing, so a sheet
// of many rows that hold no data is cheap, and rows are kept in a deque, so deleting rows at
// the top and adding rows at the end take constant time each.
#pragma once
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class SpreadSheet {
  public:
    static constexpr uint32_t kNoColour = 0xFFFFFFFFu;  // the sheet's (or system) colour
    static constexpr long kMaxColsLimit = 1024;
    static constexpr long kMaxRowsLimit = 4000000;
    static constexpr double kDefaultWidth = 9.0;  // in characters of the sheet's font

    struct Cell {
        std::string text;
        uint32_t back = kNoColour;
        uint32_t fore = kNoColour;
    };
    struct Column {
        double width = kDefaultWidth;  // 0 for the row-header column: as its numbers need
        long data = 0;
        int type = 0;        // kept for the program; every type edits as text
        int max_length = 0;  // of text typed into the column's cells; 0: no limit
    };
    // A rectangle of cells, corners included, in sheet coordinates.
    struct Range {
        long col1 = 0, row1 = 0, col2 = -1, row2 = -1;
        bool Empty() const { return col2 < col1 || row2 < row1; }
        bool Holds(long col, long row) const {
            return col >= col1 && col <= col2 && row >= row1 && row <= row2;
        }
    };
    struct SortKey {
        long col = 0;
        int order = 0;  // 0 no key, 1 ascending, 2 descending
    };
    struct Font {
        std::string face = "MS Sans Serif";
        double points = 8.25;
        bool bold = false, italic = false, strike = false, underline = false;
    };
    enum Mode { kCells = 0, kBlock = 2, kOneRow = 3, kMarkRows = 4, kExtendRows = 5 };

    SpreadSheet();

    // ---- size
    long MaxCols() const { return max_cols_; }
    long MaxRows() const { return max_rows_; }
    void SetMaxCols(long cols);
    void SetMaxRows(long rows);
    long DataRowCount() const { return data_rows_; }  // the last row with text in a data column
    bool Valid(long col, long row) const {
        return col >= 0 && col <= max_cols_ && row >= 0 && row <= max_rows_;
    }

    // ---- cells; row 0 holds the headers, column 0 the row headers
    const std::string& Text(long col, long row) const;
    void SetText(long col, long row, const std::string& text);
    uint32_t Back(long col, long row) const;  // the cell's own, else the sheet's, or kNoColour
    uint32_t Fore(long col, long row) const;
    // Colours of a range; one that covers the whole sheet becomes the sheet's own colour.
    void SetBack(const Range& range, uint32_t colour);
    void SetFore(const Range& range, uint32_t colour);
    uint32_t SheetBack() const { return sheet_back_; }
    uint32_t SheetFore() const { return sheet_fore_; }

    // ---- columns (0 to MaxCols) and rows
    const Column& Col(long col) const;
    Column& EditCol(long col);  // a valid column, or a scratch one
    long RowData(long row) const;
    void SetRowData(long row, long data);

    // ---- the current cell and block (-1 in the first corner: every data column or row; in
    // the second: up to the last one) and the block-mode flag
    long col = 0, col2 = 0, row = 0, row2 = 0;
    long dest_col = 0, dest_row = 0;
    bool block_mode = false;
    Range CurrentCell() const { return Resolve(col, row, col, row); }
    Range Block() const { return Resolve(col, row, col2, row2); }
    // What attribute settings apply to: the block in block mode, else the current cell.
    Range Target() const { return block_mode ? Block() : CurrentCell(); }
    Range Resolve(long c1, long r1, long c2, long r2) const;
    Range Whole() const { return Range{1, 1, max_cols_, max_rows_}; }

    // ---- the active cell (0 in either coordinate: none)
    long ActiveCol() const { return active_col_; }
    long ActiveRow() const { return active_row_; }
    void SetActive(long col, long row);

    // ---- selection: blocks of cells in modes 0 and 2, one row's block in mode 3, marked rows
    // in modes 4 and 5
    int SelectionMode() const { return mode_; }
    void SetSelectionMode(int mode);  // other values are refused
    bool MarksRows() const { return mode_ == kMarkRows || mode_ == kExtendRows; }
    bool HasSelection() const { return selected_ || marked_ > 0; }
    bool BlockSelected() const { return selected_; }
    const Range& SelectedBlock() const { return selection_; }
    void SelectBlock(const Range& range);  // in the row modes: marks or selects its rows
    void ClearSelection();
    long SelectedFirstRow() const { return selected_ ? selection_.row1 : 0; }
    bool Marked(long row) const;
    void SetMarked(long row, bool on);
    long MarkedCount() const { return marked_; }
    bool Selected(long col, long row) const;  // drawn as selected
    std::string SelectionText() const;        // the block, else the marked rows

    // ---- rows and blocks
    void InsertRow(long row);  // before the row; the last row falls out
    void DeleteRow(long row);  // an empty row comes in at the end
    void MoveBlock(const Range& from, long to_col, long to_row);
    void CopyBlock(const Range& from, long to_col, long to_row);
    // Cells separated by TAB, rows by CR LF. Writing fills the range from its first cell; a
    // row's fields beyond the range's last column go, TABs and all, into that column.
    std::string RangeText(const Range& range) const;
    void SetRangeText(const Range& range, const std::string& text);

    // ---- sorting of a range's rows by up to three keys (whole rows, with their data and
    // marks, when the range spans every column; else only the range's cells)
    SortKey keys[3];
    void Sort(const Range& range);

    // ---- the sheet's font and the view's first scrolled column and row
    Font font;
    long top_row = 1, left_col = 1;

    // ---- files: the layout (and contents) in the grid's own text format, and the data rows
    // as tab-separated text
    std::string LayoutText() const;
    bool ReadLayoutText(const std::string& text);  // false, and nothing changed, when bad
    std::string TabText() const;

  private:
    struct Row {
        std::vector<Cell> cells;  // by column; may be shorter than the row
        long data = 0;
        bool marked = false;
        int filled = 0;  // data columns holding text
    };
    const Cell* CellAt(long col, long row) const;
    Cell* EditCell(long col, long row);  // materialises the row; null outside the sheet
    Row& EditRow(long row);
    void PutCell(long col, long row, Cell&& cell);
    void Refilled(long row);  // the row's text count changed; keeps data_rows_
    void TrimDataRows();
    void SetRangeColour(const Range& range, uint32_t colour, bool back);
    void Transfer(const Range& from, long to_col, long to_row, bool move);
    void SortCells(const Range& range, const std::vector<long>& order);

    long max_cols_ = 8, max_rows_ = 20;
    std::vector<Cell> headers_ = std::vector<Cell>(9);  // row 0
    std::vector<Column> cols_ = std::vector<Column>(9);
    std::deque<Row> rows_;  // rows_[i] is row i + 1
    long data_rows_ = 0;
    uint32_t sheet_back_ = kNoColour, sheet_fore_ = kNoColour;
    long active_col_ = 1, active_row_ = 1;
    int mode_ = kCells;
    bool selected_ = false;
    Range selection_;
    long marked_ = 0;
};

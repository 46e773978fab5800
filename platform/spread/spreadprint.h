// Printing of the grid's sheet: its pages (column groups that fit the paper's width, rows
// that fit its height, headers on every page) and the page text.
#pragma once
#include <string>
#include <vector>

struct SpreadPage {
    long col1, col2;  // data columns; the row headers are printed on every page
    long row1, row2;  // data rows; row2 < row1 when the sheet has none
};

// Pages down the rows first, then across: widths[c] is column c's width (c = 0 for the row
// headers), `rows` the data rows, the body the area below the header row.
std::vector<SpreadPage> SpreadPrint_Paginate(const std::vector<int>& widths, long rows,
                                             int body_width, int body_height, int row_height);
// The page text with "#" replaced by the page number and "/p" by "/" and the page count.
std::string SpreadPrint_PageText(const std::string& format, int page, int pages);

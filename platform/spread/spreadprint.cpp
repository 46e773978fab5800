// Printing of the sheet on a printer device context: paginated by column groups and rows, with
// the headers on every page and the page text at the foot.
#include "platform/spread/spreadprint.h"

#include <windows.h>

#include <algorithm>

#include "platform/spread/spreaddraw.h"
#include "platform/spread/spreadgrid.h"

// Prints the sheet: SpreadGrid::Print measures the font and column widths in device pixels,
// SpreadPrint_Paginate cuts columns and rows into pages, and each page is then drawn with its
// header row, its row-header column and a foot line from SpreadPrint_PageText. The two free
// functions touch no device, so their results depend on their arguments alone. Pagination yields
// at least one page, so a sheet without data rows still prints its headers.
std::vector<SpreadPage> SpreadPrint_Paginate(const std::vector<int>& widths, long rows,
                                             int body_width, int body_height, int row_height) {
    std::vector<SpreadPage> pages;
    const long cols = (long)widths.size() - 1;
    // One row goes to the header: a body of 1000 with rows of 20 holds 49 data rows. The floor of
    // one keeps the row loop advancing on very small paper.
    const long per_page = std::max(1, body_height / std::max(1, row_height) - 1);
    for (long c1 = 1; c1 <= std::max(1L, cols);) {
        long c2 = c1;
        // The group's first column is taken however wide it is, so the next c1 is larger. With
        // widths 40, 100, 100, 100 and a body of 250, x runs 140, 240, and column 3 starts the
        // next group.
        for (int x = widths.empty() ? 0 : widths[0] + widths[std::min(c1, cols)];
             c2 < cols && x + widths[c2 + 1] <= body_width;)
            x += widths[++c2];
        // 100 rows at 49 a page give 1-49, 50-98 and 99-100; the r1 == 1 test lets an empty sheet
        // through once.
        for (long r1 = 1; r1 == 1 || r1 <= rows; r1 += per_page)
            pages.push_back({c1, std::min(c2, cols), r1, std::min(rows, r1 + per_page - 1)});
        c1 = c2 + 1;
    }
    return pages;
}

// Scans the format once, so inserted digits are not looked at again: "Page #/p" for page 2 of 5
// gives "Page 2/5".
std::string SpreadPrint_PageText(const std::string& format, int page, int pages) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '#')
            out += std::to_string(page);
        else if (format.compare(i, 2, "/p") == 0)
            out += "/" + std::to_string(pages), ++i;
        else
            out += format[i];
    }
    return out;
}

namespace {

void Rule(HDC dc, int x1, int y1, int x2, int y2) {
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

}  // namespace

int SpreadGrid::Print(HDC given) {
    if (editing_) TakeEdit(true);
    HDC dc = given;
    if (!dc) {
        PRINTDLGA pd = {};
        pd.lStructSize = sizeof pd;
        // Asks for the default printer's device context without showing a dialog; this needs null
        // hDevMode and hDevNames on entry, which the zeroed block supplies.
        pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
        if (!PrintDlgA(&pd) || !pd.hDC) return 0;
        if (pd.hDevMode) GlobalFree(pd.hDevMode);
        if (pd.hDevNames) GlobalFree(pd.hDevNames);
        dc = pd.hDC;
    }
    const int dpi_x = GetDeviceCaps(dc, LOGPIXELSX), dpi_y = GetDeviceCaps(dc, LOGPIXELSY);
    const int page_w = GetDeviceCaps(dc, HORZRES), page_h = GetDeviceCaps(dc, VERTRES);
    LOGFONTA lf = SpreadDraw_Font(sheet_.font, dpi_y);
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old_font = SelectObject(dc, font);
    TEXTMETRICA tm;
    GetTextMetricsA(dc, &tm);
    SIZE digit = {};
    GetTextExtentPoint32A(dc, "0", 1, &digit);
    const int char_w = std::max(1, (int)tm.tmAveCharWidth), row_h = tm.tmHeight * 5 / 4 + 2;
    const int pad = std::max(1, char_w / 3);
    std::vector<int> widths(sheet_.MaxCols() + 1);
    for (long c = 0; c <= sheet_.MaxCols(); ++c) {
        const double w = sheet_.Col(c).width;
        if (c == 0 && w <= 0) {
            int digits = 1;
            // Counts the digits of the last row number, 4 for 1234 rows, to size a row-header
            // column that has no set width.
            for (long n = std::max(9L, sheet_.DataRowCount()); n >= 10; n /= 10) ++digits;
            widths[c] = digits * digit.cx + 4 * pad;
        } else {
            widths[c] = (int)(w * char_w + 0.5);
        }
    }
    const int margin_x = dpi_x / 2, margin_y = dpi_y / 2;
    // Two rows stay free below the body: one blank, and one for the page text drawn at page_h -
    // margin_y - row_h.
    const int body_w = page_w - 2 * margin_x, body_h = page_h - 2 * margin_y - 2 * row_h;
    const std::vector<SpreadPage> pages =
        SpreadPrint_Paginate(widths, sheet_.DataRowCount(), body_w, body_h, row_h);

    DOCINFOA doc = {};
    doc.cbSize = sizeof doc;
    doc.lpszDocName = print_status.empty() ? "Spreadsheet" : print_status.c_str();
    int printed = 0;
    if (StartDocA(dc, &doc) > 0) {
        HPEN pen = CreatePen(PS_SOLID, std::max(1, dpi_x / 150), RGB(0, 0, 0));
        HBRUSH shade = CreateSolidBrush(RGB(224, 224, 224));
        bool ok = true;
        for (size_t p = 0; ok && p < pages.size(); ++p) {
            const SpreadPage& page = pages[p];
            ok = StartPage(dc) > 0;
            if (!ok) break;
            SelectObject(dc, font);
            HGDIOBJ old_pen = SelectObject(dc, pen);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(0, 0, 0));
            // Column edges of this page.
            std::vector<std::pair<long, int>> cols = {{0, margin_x}};
            int x = margin_x + widths[0];
            for (long c = page.col1; c <= page.col2; ++c) {
                cols.emplace_back(c, x);
                x += widths[c];
            }
            const int right = x;
            // Without data rows row2 is 0, so last is 0 and the loop draws the header row alone.
            long last = std::max(page.row1 - 1, page.row2);
            for (long row = page.row1 - 1, y = margin_y; row <= last; ++row, y += row_h) {
                const long r = row < page.row1 ? 0 : row;  // the header row first
                for (const auto& [c, cx] : cols) {
                    RECT cell = {cx, (int)y, cx + widths[c], (int)y + row_h};
                    if (r == 0 || c == 0) FillRect(dc, &cell, shade);
                    const std::string text = r == 0 || c == 0 ? SpreadDraw_Label(sheet_, c, r)
                                                              : SpreadDraw_Shown(sheet_.Text(c, r));
                    RECT inner = {cell.left + pad, cell.top, cell.right - pad, cell.bottom};
                    ExtTextOutA(dc, inner.left, cell.top + (row_h - tm.tmHeight) / 2, ETO_CLIPPED,
                                &inner, text.c_str(), (UINT)text.size(), nullptr);
                }
                Rule(dc, margin_x, y, right, y);
            }
            // Counts the header with the data rows: rows 50 to 98 take 50 row heights.
            const int bottom = margin_y + (int)(last - page.row1 + 2) * row_h;
            Rule(dc, margin_x, bottom, right, bottom);
            for (const auto& col : cols) Rule(dc, col.second, margin_y, col.second, bottom);
            Rule(dc, right, margin_y, right, bottom);
            const std::string foot =
                SpreadPrint_PageText(print_page, (int)p + 1, (int)pages.size());
            SIZE size = {};
            GetTextExtentPoint32A(dc, foot.c_str(), (int)foot.size(), &size);
            TextOutA(dc, (page_w - size.cx) / 2, page_h - margin_y - row_h, foot.c_str(),
                     (int)foot.size());
            // The pen must be out of the device context before DeleteObject can free it.
            SelectObject(dc, old_pen);
            ok = EndPage(dc) > 0;
            if (ok) ++printed;
        }
        // A failed StartPage or EndPage drops the whole job, so pages already ended no longer
        // count.
        if (ok)
            EndDoc(dc);
        else
            AbortDoc(dc), printed = 0;
        DeleteObject(pen);
        DeleteObject(shade);
    }
    SelectObject(dc, old_font);
    DeleteObject(font);
    // A device context passed in stays with its owner.
    if (!given) DeleteDC(dc);
    return printed;
}

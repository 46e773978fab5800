// The sheet's files: the layout file (columns, widths, headers, font, colours, selection mode
// and any cells, in the grid's own line format) and the tab-separated text of its data rows.
//
// Layout file, one record a line (texts escaped: \\ \t \r \n):
//   SpreadGrid layout 1
//   sheet COLS ROWS MODE BACK FORE            colours 0x00BBGGRR, 4294967295 for none
//   font POINTS BOLD ITALIC STRIKE UNDERLINE FACE
//   column N WIDTH TYPE MAXLENGTH HEADER
//   cell COL ROW TEXT
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/spread/spreadsheet.h"

namespace {

const char kMagic[] = "SpreadGrid layout 1";

// Line ends would split a record in two, and a lone backslash could not be told from the start of
// an escape. Blanks stay as they are, so free text can only stand last in a record, where
// Fields::Rest takes everything that is left.
std::string Escape(const std::string& text) {
    std::string out;
    for (char ch : text) {
        switch (ch) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

// Undoes Escape. A backslash at the very end or before an unknown letter makes it fail, so a
// damaged record is refused instead of being read loosely; out then holds the part decoded so far.
bool Unescape(const std::string& text, std::string* out) {
    out->clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            *out += text[i];
            continue;
        }
        if (++i == text.size()) return false;
        switch (text[i]) {
            case '\\':
                *out += '\\';
                break;
            case 't':
                *out += '\t';
                break;
            case 'r':
                *out += '\r';
                break;
            case 'n':
                *out += '\n';
                break;
            default:
                return false;
        }
    }
    return true;
}

// A line's fields: `count` numbers separated by single blanks, then the rest as text.
class Fields {
  public:
    // Keeps a reference to the line, not a copy, so the line must outlive this object unchanged.
    // The start index is the one after the record's first word.
    Fields(const std::string& line, size_t from) : line_(line), at_(from) {}
    // Takes the characters up to the next blank and steps past that blank. strtod must use up the
    // whole token, so "12x" fails, and so does the empty token between two blanks. A NaN fails
    // both range comparisons.
    bool Number(double* value, double low, double high) {
        if (at_ >= line_.size()) return false;
        size_t end = line_.find(' ', at_);
        if (end == std::string::npos) end = line_.size();
        const std::string token = line_.substr(at_, end - at_);
        char* stop = nullptr;
        *value = strtod(token.c_str(), &stop);
        at_ = end + 1;
        return !token.empty() && *stop == '\0' && *value >= low && *value <= high;
    }
    // Number checks the range first, so the cast to long cannot overflow. 7 passes; 2.5 is cast to
    // 2, differs from the value read and fails.
    bool Whole(long* value, long low, long high) {
        double v;
        if (!Number(&v, low, high) || v != (double)(long)v) return false;
        *value = (long)v;
        return true;
    }
    bool Colour(uint32_t* value) {
        double v;
        if (!Number(&v, 0, 4294967295.0) || v != (double)(uint32_t)v) return false;
        *value = (uint32_t)v;
        return true;
    }
    // After a last number with no blank behind it, at_ is one past the line's length, where substr
    // would throw. Such a record simply has an empty text.
    bool Rest(std::string* text) {
        return Unescape(at_ <= line_.size() ? line_.substr(at_) : std::string(), text);
    }

  private:
    const std::string& line_;
    size_t at_;
};

// Line breaks inside a cell would start a new row of the text file and TABs a new column, so both
// become blanks.
std::string Plain(const std::string& text, bool keep_tabs) {
    std::string out = text;
    for (char& ch : out)
        if (ch == '\r' || ch == '\n' || (ch == '\t' && !keep_tabs)) ch = ' ';
    return out;
}

}  // namespace

std::string SpreadSheet::LayoutText() const {
    std::ostringstream out;
    // The stream's default of six digits would round a width such as 12.345678 to 12.3457.
    out.precision(10);
    out << kMagic << "\r\n";
    out << "sheet " << max_cols_ << ' ' << max_rows_ << ' ' << mode_ << ' ' << sheet_back_ << ' '
        << sheet_fore_ << "\r\n";
    out << "font " << font.points << ' ' << font.bold << ' ' << font.italic << ' ' << font.strike
        << ' ' << font.underline << ' ' << Escape(font.face) << "\r\n";
    for (long c = 0; c <= max_cols_; ++c)
        out << "column " << c << ' ' << cols_[c].width << ' ' << cols_[c].type << ' '
            << cols_[c].max_length << ' ' << Escape(headers_[c].text) << "\r\n";
    // Only cells with text are written; row numbers in the file start at 1 while rows_ starts at
    // 0.
    for (long r = 1; r <= (long)rows_.size(); ++r) {
        const Row& row = rows_[r - 1];
        for (size_t c = 0; c < row.cells.size(); ++c)
            if (!row.cells[c].text.empty())
                out << "cell " << c << ' ' << r << ' ' << Escape(row.cells[c].text) << "\r\n";
    }
    return out.str();
}

// Works in two stages: every record is parsed and checked into local variables, and the sheet is
// touched only after the last check. A false return therefore leaves the sheet exactly as it was.
bool SpreadSheet::ReadLayoutText(const std::string& text) {
    struct Placed {
        long col, row;
        std::string text;
    };
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (lines.empty() || lines[0] != kMagic) return false;
    long cols = -1, rows = 0, mode = 0;
    uint32_t back = kNoColour, fore = kNoColour;
    // Starts from the current font, so a layout without a font record keeps it.
    Font f = font;
    std::vector<Column> columns;
    std::vector<std::string> headers;
    // Marks the columns that have a record of their own; the others are left alone when the layout
    // is applied.
    std::vector<bool> given;
    std::vector<Placed> cells;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const size_t blank = line.find(' ');
        const std::string word = line.substr(0, blank);
        Fields fields(line, blank == std::string::npos ? line.size() : blank + 1);
        if (word == "sheet") {
            if (!fields.Whole(&cols, 0, kMaxColsLimit) || !fields.Whole(&rows, 0, kMaxRowsLimit) ||
                !fields.Whole(&mode, 0, 5) || !fields.Colour(&back) || !fields.Colour(&fore))
                return false;
            if (mode == 1) return false;
            columns.assign(cols + 1, Column());
            columns[0].width = 0;
            headers.assign(cols + 1, std::string());
            given.assign(cols + 1, false);
        } else if (word == "font") {
            double points;
            long bold, italic, strike, underline;
            // A face name has at most 31 characters because LOGFONT holds 32 with the closing
            // zero.
            if (!fields.Number(&points, 1, 1000) || !fields.Whole(&bold, 0, 1) ||
                !fields.Whole(&italic, 0, 1) || !fields.Whole(&strike, 0, 1) ||
                !fields.Whole(&underline, 0, 1) || !fields.Rest(&f.face) || f.face.empty() ||
                f.face.size() > 31)
                return false;
            f.points = points;
            f.bold = bold, f.italic = italic, f.strike = strike, f.underline = underline;
        } else if (word == "column") {
            long n, type, max_length;
            double width;
            // The order of these tests matters: a column record before the sheet record stops at
            // cols < 0, and n is known to be in range before headers[n] is used.
            if (cols < 0 || !fields.Whole(&n, 0, cols) || !fields.Number(&width, 0, 10000) ||
                !fields.Whole(&type, 0, 1000) || !fields.Whole(&max_length, 0, 1 << 20) ||
                !fields.Rest(&headers[n]))
                return false;
            columns[n].width = width;
            columns[n].type = (int)type;
            columns[n].max_length = (int)max_length;
            given[n] = true;
        } else if (word == "cell") {
            Placed p;
            if (cols < 0 || !fields.Whole(&p.col, 0, cols) || !fields.Whole(&p.row, 1, rows) ||
                !fields.Rest(&p.text))
                return false;
            cells.push_back(std::move(p));
        }  // other records are left for later versions of the format
    }
    if (cols < 0) return false;
    // Taken whole: the rows go, the columns keep the program's data.
    rows_.clear();
    data_rows_ = 0;
    marked_ = 0;
    selected_ = false;
    SetMaxRows(rows);
    SetMaxCols(cols);
    for (long c = 0; c <= cols; ++c) {
        // The file has no field for data, so the value is carried across the assignment of the
        // whole column.
        const long data = cols_[c].data;
        if (!given[c]) continue;
        cols_[c] = columns[c];
        cols_[c].data = data;
        headers_[c].text = headers[c];
    }
    mode_ = (int)mode;
    sheet_back_ = back;
    sheet_fore_ = fore;
    font = f;
    for (Placed& p : cells) SetText(p.col, p.row, p.text);
    // The new sheet may be smaller than the old one. With no columns or rows the outer min wins
    // and the active position becomes 0.
    active_col_ = std::min(std::max(active_col_, 1L), max_cols_);
    active_row_ = std::min(std::max(active_row_, 1L), max_rows_);
    return true;
}

// Writes rows 1 to data_rows_, without the headers. The last column may keep its TABs, as no later
// cell of the row can be shifted by them.
std::string SpreadSheet::TabText() const {
    std::string out;
    for (long r = 1; r <= data_rows_; ++r) {
        for (long c = 1; c <= max_cols_; ++c) {
            if (c > 1) out += '\t';
            out += Plain(Text(c, r), c == max_cols_);
        }
        out += "\r\n";
    }
    return out;
}

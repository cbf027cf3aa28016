#pragma once
#include "platform/pdf/Style.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pdf {

enum class VerticalAlign { Top, Center, Bottom };

// A text line drawn in a cell ("fittextline={...}").
struct CellLine {
    int font = -1;
    std::optional<double> fontsize;
    Placement placement;
    bool fakebold = false;
    Color fill;
};

// One cell as added: its place in the grid (1-based), what it shows and how.
struct TableCell {
    int column = 1;
    int row = 1;
    int colspan = 1;
    int rowspan = 1;
    std::u32string text;
    std::optional<CellLine> line;
    int textflow = -1;
    VerticalAlign flowAlign = VerticalAlign::Top;
    int image = -1;
    double imageScale = 1;
    std::optional<Length> colwidth;
    std::optional<double> rowheight;
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
};

// What a table needs to know of its cells' content; the writer supplies it.
struct CellContent {
    // Height of a cell's content, margins left out; for a text flow, of its
    // text from position `from` on, set `width` wide.
    std::function<double(const TableCell&, std::size_t from, double width)> height;
    // For a cell with a text flow: the position after the lines from `from`
    // that fit `width` by `height`; with `force`, at least one line.
    std::function<std::size_t(const TableCell&, std::size_t from, double width, double height, bool force)> fitFlow;
    // For a cell with a text flow: the position after its last character.
    std::function<std::size_t(const TableCell&)> flowEnd;
};

// The cells of one table and how far it has been placed. The geometry is
// worked out afresh for each fit from the box width.
//
// A fit places, from the top of the box, the head rows and then whole groups
// of rows (rows joined by cells that span them) as long as they fit. The head
// rows come again at the top of every later part and never stand without at
// least part of a row below them. A group that does not fit the box is left
// for the next one; when it does not fit that one either, or is known to be
// taller than any box, it is split: the rows above the box's lower edge are
// placed, and text flows cut by the edge place the lines that fit and
// continue in the next part.
class Table {
public:
    enum class Status { Done, BoxFull, Error };

    // A cell in the part a fit places; lengths are from the top of the part, downwards.
    struct PlacedCell {
        std::size_t index = 0; // into Cells()
        double top = 0;
        double bottom = 0;
        bool content = true;      // false: its border only (its content was placed before, or comes later)
        std::size_t flowFrom = 0; // its text flow from here on
        // Cut by the box's lower edge: the content is set from the top, and
        // its text flow only up to flowTo.
        bool fromTop = false;
        std::size_t flowTo = 0;
    };

    struct Part {
        Status status = Status::Done;
        std::vector<PlacedCell> cells;
        double height = 0;
    };

    // Throws PdfError when the cell overlaps one added before.
    void AddCell(TableCell cell);

    const std::vector<TableCell>& Cells() const { return cells_; }
    int Rows() const { return rows_; }

    // Column widths for a box `boxWidth` wide: widths given in points or per
    // cent of the box; columns without a width share what is left; a table
    // wider than the box is scaled down to fit.
    std::vector<double> ColumnWidths(double boxWidth) const;

    // Whether a page may break between row r and row r + 1 (0-based): no cell spans it.
    bool CanBreakAfter(int row) const
    {
        return row < 0 || static_cast<std::size_t>(row) >= spanned_.size() || !spanned_[static_cast<std::size_t>(row)];
    }

    // Left edge and width of a cell in a table laid out with `columnWidths`.
    static double CellLeft(const TableCell& cell, const std::vector<double>& columnWidths);
    static double CellWidth(const TableCell& cell, const std::vector<double>& columnWidths);

    // Places the next part into a box `boxHeight` high, with `header` head
    // rows; row heights are at least `rowDefault` (when given), each cell's
    // "rowheight" and the height its content needs, and a cell spanning rows
    // shares what its rows lack between them. A group taller than
    // `splitHeight` (the height of the largest box to come) is split at
    // once. Error: nothing placed.
    Part Fit(const std::vector<double>& columnWidths, std::optional<double> rowDefault, int header, double boxHeight,
             std::optional<double> splitHeight, const CellContent& content);

    bool Finished() const { return nextRow_ >= rows_; }
    double vertBoxGap = 0; // room left below the part placed last

private:
    struct Progress {
        std::size_t flowFrom = 0; // the first character of its text flow not placed yet
        bool done = false;        // placed whole
    };

    // The rows [from, to) of the cells that meet them, a carried cell (one
    // that began above `from`) counted from `from`.
    int FirstRow(const TableCell& cell, int from) const { return std::max(cell.row - 1, from); }
    static int LastRow(const TableCell& cell) { return cell.row - 1 + cell.rowspan - 1; }

    // Heights of rows [from, to). With `compact`, what a spanning cell needs
    // beyond its rows goes to its last row instead of being shared.
    std::vector<double> Heights(const std::vector<double>& widths, std::optional<double> rowDefault, int from, int to,
                                bool compact, const CellContent& content) const;
    double NeededHeight(std::size_t index, int from, const std::vector<double>& widths, const CellContent& content) const;
    // The end of the group of rows that starts at `row`.
    int GroupEnd(int row) const;
    // Cells of rows [from, to) laid out from `top` with `heights` (indexed from `from`).
    void PlaceRows(int from, int to, const std::vector<double>& heights, double top, std::vector<PlacedCell>& out) const;
    // Splits the group [from, to), laid out with `heights`, at `cut` below
    // its top, which is `top` below the top of the part; `force` places a
    // line of every cut flow and every cut cell that cannot be split. False,
    // and nothing changed, when nothing at all could be placed.
    bool Split(int from, int to, const std::vector<double>& heights, const std::vector<double>& widths, double top,
               double cut, bool force, const CellContent& content, std::vector<PlacedCell>& out);

    std::vector<TableCell> cells_;
    std::vector<Progress> progress_;
    std::vector<bool> spanned_; // spanned_[r]: a cell joins row r to row r + 1
    int columns_ = 0;
    int rows_ = 0;
    int nextRow_ = 0;      // first row (0-based) not placed whole yet
    bool rowStarted_ = false; // part of row nextRow_ was placed by a split
    int refusedRow_ = -1;  // the group a box could not hold; split when the next box cannot either
};

} // namespace pdf

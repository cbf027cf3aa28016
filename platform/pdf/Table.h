#pragma once
#include "platform/pdf/Style.h"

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

// The cells of one table and how far it has been placed. The geometry is
// worked out afresh for each fit from the box width.
class Table {
public:
    // Throws PdfError when the cell overlaps one added before.
    void AddCell(TableCell cell);

    const std::vector<TableCell>& Cells() const { return cells_; }
    int Rows() const { return rows_; }

    // Column widths for a box `boxWidth` wide: widths given in points or per
    // cent of the box; columns without a width share what is left; a table
    // wider than the box is scaled down to fit.
    std::vector<double> ColumnWidths(double boxWidth) const;

    // Row heights: at least `rowDefault` (when given), each cell's
    // "rowheight" and the height its content needs; a cell spanning rows
    // spreads what its rows lack evenly over them.
    std::vector<double> RowHeights(const std::vector<double>& columnWidths, std::optional<double> rowDefault,
                                   const std::function<double(const TableCell&, double width)>& contentHeight) const;

    // Whether a page may break between row r and row r + 1 (0-based): no cell spans it.
    bool CanBreakAfter(int row) const;

    // Left edge and width of a cell in a table laid out with `columnWidths`.
    static double CellLeft(const TableCell& cell, const std::vector<double>& columnWidths);
    static double CellWidth(const TableCell& cell, const std::vector<double>& columnWidths);

    int nextRow = 0;       // first row (0-based) not placed yet
    double vertBoxGap = 0; // room left below the part placed last

private:
    std::vector<TableCell> cells_;
    int columns_ = 0;
    int rows_ = 0;
};

} // namespace pdf

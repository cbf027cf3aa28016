#include "platform/pdf/Table.h"

#include "platform/pdf/PdfError.h"

#include <algorithm>

namespace pdf {

void Table::AddCell(TableCell cell)
{
    if (cell.column < 1 || cell.row < 1 || cell.colspan < 1 || cell.rowspan < 1 || cell.column > 1000 ||
        cell.row > 100000 || cell.colspan > 1000 || cell.rowspan > 100000)
        throw PdfError(PdfError::kTable, {}, "Cell position or span out of range");
    for (const TableCell& other : cells_) {
        const bool columnsMeet = cell.column < other.column + other.colspan && other.column < cell.column + cell.colspan;
        const bool rowsMeet = cell.row < other.row + other.rowspan && other.row < cell.row + cell.rowspan;
        if (columnsMeet && rowsMeet)
            throw PdfError(PdfError::kTable, {},
                           "Cell in column " + std::to_string(cell.column) + ", row " + std::to_string(cell.row) +
                               " overlaps another cell");
    }
    columns_ = std::max(columns_, cell.column + cell.colspan - 1);
    rows_ = std::max(rows_, cell.row + cell.rowspan - 1);
    cells_.push_back(std::move(cell));
}

std::vector<double> Table::ColumnWidths(double boxWidth) const
{
    const auto count = static_cast<std::size_t>(columns_);
    std::vector<std::optional<double>> given(count);
    for (const TableCell& cell : cells_) {
        auto& slot = given[static_cast<std::size_t>(cell.column - 1)];
        if (cell.colspan == 1 && cell.colwidth && !slot)
            slot = std::max(0.0, cell.colwidth->Resolve(boxWidth));
    }
    // A spanning cell's width goes to those of its columns that have none.
    for (const TableCell& cell : cells_) {
        if (cell.colspan == 1 || !cell.colwidth)
            continue;
        double known = 0;
        int open = 0;
        for (int c = cell.column - 1; c < cell.column - 1 + cell.colspan; ++c) {
            if (given[static_cast<std::size_t>(c)])
                known += *given[static_cast<std::size_t>(c)];
            else
                ++open;
        }
        if (open == 0)
            continue;
        const double share = std::max(0.0, cell.colwidth->Resolve(boxWidth) - known) / open;
        for (int c = cell.column - 1; c < cell.column - 1 + cell.colspan; ++c) {
            if (!given[static_cast<std::size_t>(c)])
                given[static_cast<std::size_t>(c)] = share;
        }
    }
    double known = 0;
    int knownCount = 0;
    for (const auto& width : given) {
        if (width) {
            known += *width;
            ++knownCount;
        }
    }
    const int open = columns_ - knownCount;
    double share = 0;
    if (open > 0) {
        share = (boxWidth - known) / open;
        // Nothing left: the open columns get an average width and the whole
        // table is scaled down below.
        if (share <= 0)
            share = knownCount > 0 && known > 0 ? known / knownCount : boxWidth / columns_;
    }
    std::vector<double> widths(count);
    double total = 0;
    for (std::size_t c = 0; c < count; ++c) {
        widths[c] = given[c] ? *given[c] : share;
        total += widths[c];
    }
    if (total > boxWidth && total > 0) {
        const double scale = boxWidth / total;
        for (double& width : widths)
            width *= scale;
    }
    return widths;
}

double Table::CellLeft(const TableCell& cell, const std::vector<double>& columnWidths)
{
    double left = 0;
    for (int c = 0; c < cell.column - 1; ++c)
        left += columnWidths[static_cast<std::size_t>(c)];
    return left;
}

double Table::CellWidth(const TableCell& cell, const std::vector<double>& columnWidths)
{
    double width = 0;
    for (int c = cell.column - 1; c < cell.column - 1 + cell.colspan; ++c)
        width += columnWidths[static_cast<std::size_t>(c)];
    return width;
}

std::vector<double> Table::RowHeights(const std::vector<double>& columnWidths, std::optional<double> rowDefault,
                                      const std::function<double(const TableCell&, double width)>& contentHeight) const
{
    std::vector<double> heights(static_cast<std::size_t>(rows_), rowDefault.value_or(0.0));
    for (const TableCell& cell : cells_) {
        if (cell.rowspan != 1)
            continue;
        double& height = heights[static_cast<std::size_t>(cell.row - 1)];
        height = std::max({height, cell.rowheight.value_or(0.0), contentHeight(cell, CellWidth(cell, columnWidths))});
    }
    for (const TableCell& cell : cells_) {
        if (cell.rowspan == 1)
            continue;
        const double needed = std::max(cell.rowheight.value_or(0.0), contentHeight(cell, CellWidth(cell, columnWidths)));
        double have = 0;
        for (int r = cell.row - 1; r < cell.row - 1 + cell.rowspan; ++r)
            have += heights[static_cast<std::size_t>(r)];
        if (needed > have) {
            const double extra = (needed - have) / cell.rowspan;
            for (int r = cell.row - 1; r < cell.row - 1 + cell.rowspan; ++r)
                heights[static_cast<std::size_t>(r)] += extra;
        }
    }
    return heights;
}

bool Table::CanBreakAfter(int row) const
{
    for (const TableCell& cell : cells_) {
        const int first = cell.row - 1;
        const int last = cell.row - 1 + cell.rowspan - 1;
        if (first <= row && row < last)
            return false;
    }
    return true;
}

} // namespace pdf

/*
 * Lays a table's cells out into successive boxes and keeps per-cell progress, so each part resumes
 * where the last one stopped. AddCell records cells and the row boundaries that spans join.
 * ColumnWidths turns given widths into column geometry for one box. Fit measures the head rows and
 * whole row groups with Heights, places those that fit with PlaceRows, and may hand the first
 * group that does not fit to Split, which cuts it at the box edge. nextRow_, rowStarted_,
 * refusedRow_ and progress_ carry state between Fit calls, so parts must be fitted in box order.
 */
#include "platform/pdf/Table.h"

#include "platform/pdf/PdfError.h"

#include <algorithm>
#include <numeric>

namespace pdf {
namespace {

// Slack for comparing summed floating-point heights with box edges, so a row that fits exactly is
// not refused by rounding.
constexpr double kTolerance = 1e-6;

// Sum of values[from, to); both bounds must lie within the vector.
double Sum(const std::vector<double>& values, std::size_t from, std::size_t to)
{
    return std::accumulate(values.begin() + static_cast<std::ptrdiff_t>(from),
                           values.begin() + static_cast<std::ptrdiff_t>(to), 0.0);
}

} // namespace

void Table::AddCell(TableCell cell)
{
    // These bounds keep the column and row arithmetic well inside int and cap the sizes of the
    // width and spanned_ vectors.
    if (cell.column < 1 || cell.row < 1 || cell.colspan < 1 || cell.rowspan < 1 || cell.column > 1000 ||
        cell.row > 100000 || cell.colspan > 1000 || cell.rowspan > 100000)
        throw PdfError(PdfError::kTable, {}, "Cell position or span out of range");
    // Two cells overlap when both their column ranges and their row ranges intersect. A cell at
    // column 2 with colspan 2 meets one at column 3, since 2 < 3 + 1 and 3 < 2 + 2. Each new cell
    // is checked against every earlier one.
    for (const TableCell& other : cells_) {
        const bool columnsMeet = cell.column < other.column + other.colspan && other.column < cell.column + cell.colspan;
        const bool rowsMeet = cell.row < other.row + other.rowspan && other.row < cell.row + cell.rowspan;
        if (columnsMeet && rowsMeet)
            throw PdfError(PdfError::kTable, {},
                           "Cell in column " + std::to_string(cell.column) + ", row " + std::to_string(cell.row) +
                               " overlaps another cell");
    }
    // The grid grows to the last column and row the cell covers; a cell at row 3 with rowspan 2
    // makes rows_ at least 4.
    columns_ = std::max(columns_, cell.column + cell.colspan - 1);
    rows_ = std::max(rows_, cell.row + cell.rowspan - 1);
    // spanned_ gets one entry per row; CanBreakAfter treats rows past its end as breakable.
    if (spanned_.size() < static_cast<std::size_t>(rows_))
        spanned_.resize(static_cast<std::size_t>(rows_), false);
    // Marks the boundaries inside the cell only. A cell on 0-based rows 1 to 3 sets spanned_[1]
    // and spanned_[2], so no break falls inside it but one may follow row 3. A one-row cell marks
    // nothing.
    for (int r = cell.row - 1; r < LastRow(cell); ++r)
        spanned_[static_cast<std::size_t>(r)] = true;
    cells_.push_back(std::move(cell));
    // progress_ stays index-aligned with cells_, with one fresh entry per cell.
    progress_.emplace_back();
}

std::vector<double> Table::ColumnWidths(double boxWidth) const
{
    const auto count = static_cast<std::size_t>(columns_);
    std::vector<std::optional<double>> given(count);
    for (const TableCell& cell : cells_) {
        auto& slot = given[static_cast<std::size_t>(cell.column - 1)];
        // The earliest single-column cell with a width fixes its column; later widths for that
        // column are ignored, and negative results become 0.
        if (cell.colspan == 1 && cell.colwidth && !slot)
            slot = std::max(0.0, cell.colwidth->Resolve(boxWidth));
    }
    // A spanning cell's width goes to those of its columns that have none.
    for (const TableCell& cell : cells_) {
        // Spanning cells run after all single-column widths are known.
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
        // The span's width minus its fixed columns is shared equally by its open columns. A
        // 300-point span over one 100-point column and two open ones gives each open column 100.
        // Cells go in adding order, so an earlier span's shares count as fixed for a later span.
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
        // With a 500-point box, two columns fixed at 100 and three open, each open column gets
        // (500 - 200) / 3 = 100.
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
    // Scaling keeps proportions: widths totalling 600 in a 500-point box are each multiplied by
    // 5/6. The total > 0 test keeps the division defined when every width is 0.
    if (total > boxWidth && total > 0) {
        const double scale = boxWidth / total;
        for (double& width : widths)
            width *= scale;
    }
    return widths;
}

// Sums the widths of the columns before the cell's own; columnWidths needs at least cell.column -
// 1 entries.
double Table::CellLeft(const TableCell& cell, const std::vector<double>& columnWidths)
{
    double left = 0;
    for (int c = 0; c < cell.column - 1; ++c)
        left += columnWidths[static_cast<std::size_t>(c)];
    return left;
}

// With widths {50, 80, 70}, a cell at column 2 with colspan 2 is 80 + 70 = 150 wide.
double Table::CellWidth(const TableCell& cell, const std::vector<double>& columnWidths)
{
    double width = 0;
    for (int c = cell.column - 1; c < cell.column - 1 + cell.colspan; ++c)
        width += columnWidths[static_cast<std::size_t>(c)];
    return width;
}

// What a cell still needs in a part starting at row from. A cell placed whole needs 0. Otherwise
// it needs its remaining content plus its vertical margins, raised to its rowheight only when the
// cell starts fresh in this part.
double Table::NeededHeight(std::size_t index, int from, const std::vector<double>& widths,
                           const CellContent& content) const
{
    const TableCell& cell = cells_[index];
    const Progress& progress = progress_[index];
    if (progress.done)
        return 0;
    // Content is measured at the width left between the horizontal margins, where it is drawn.
    const double width = CellWidth(cell, widths) - cell.marginLeft - cell.marginRight;
    const double height = content.height(cell, progress.flowFrom, width);
    // Empty content adds no margins, so an empty cell contributes only its rowheight.
    double needed = height > 0 ? height + cell.marginTop + cell.marginBottom : 0;
    // A cell continued from an earlier part had its minimum height there.
    const bool continued = progress.flowFrom > 0 || cell.row - 1 < from;
    if (!continued && cell.rowheight)
        needed = std::max(needed, *cell.rowheight);
    return needed;
}

std::vector<double> Table::Heights(const std::vector<double>& widths, std::optional<double> rowDefault, int from,
                                   int to, bool compact, const CellContent& content) const
{
    std::vector<double> heights(static_cast<std::size_t>(std::max(0, to - from)), 0.0);
    if (from >= to)
        return heights;
    for (int r = from; r < to; ++r) {
        // A row already begun by a split takes no rowDefault; its height comes only from what its
        // cells still need.
        if (rowDefault && !(r == nextRow_ && rowStarted_))
            heights[static_cast<std::size_t>(r - from)] = *rowDefault;
    }
    // A cell counts when its rows intersect [from, to); FirstRow counts a carried cell from row
    // from.
    auto meets = [&](const TableCell& cell) { return cell.row - 1 < to && LastRow(cell) >= from; };
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const TableCell& cell = cells_[i];
        // This pass takes cells that occupy a single row within the range, including a carried
        // cell whose last row is from. Each row becomes the largest need among them.
        if (!meets(cell) || FirstRow(cell, from) != LastRow(cell))
            continue;
        double& height = heights[static_cast<std::size_t>(LastRow(cell) - from)];
        height = std::max(height, NeededHeight(i, from, widths, content));
    }
    // A cell spanning rows makes them tall enough for it together.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const TableCell& cell = cells_[i];
        // Spanning cells come after all single-row needs are in, so only their shortfall is added.
        // A need of 90 over two rows of 30 adds 15 to each, or adds 30 to the last row with
        // compact.
        if (!meets(cell) || FirstRow(cell, from) == LastRow(cell))
            continue;
        const auto first = static_cast<std::size_t>(FirstRow(cell, from) - from);
        const auto last = static_cast<std::size_t>(std::min(LastRow(cell), to - 1) - from);
        const double needed = NeededHeight(i, from, widths, content);
        const double have = Sum(heights, first, last + 1);
        if (needed <= have)
            continue;
        if (compact) {
            heights[last] += needed - have;
        } else {
            const double extra = (needed - have) / static_cast<double>(last - first + 1);
            for (std::size_t r = first; r <= last; ++r)
                heights[r] += extra;
        }
    }
    return heights;
}

int Table::GroupEnd(int row) const
{
    int last = row;
    // Extends the group while a span joins a row to the next one, and returns one past the group's
    // last row. With a cell joining rows 2 and 3, GroupEnd(2) is 4; the table's last row always
    // ends a group.
    while (last < rows_ - 1 && !CanBreakAfter(last))
        ++last;
    return last + 1;
}

void Table::PlaceRows(int from, int to, const std::vector<double>& heights, double top,
                      std::vector<PlacedCell>& out) const
{
    if (from >= to)
        return;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const TableCell& cell = cells_[i];
        // Each cell meeting the rows is placed from the summed heights before its first row in
        // range to just past its last one.
        if (cell.row - 1 >= to || LastRow(cell) < from)
            continue;
        const auto first = static_cast<std::size_t>(FirstRow(cell, from) - from);
        const auto last = static_cast<std::size_t>(std::min(LastRow(cell), to - 1) - from);
        PlacedCell placed;
        placed.index = i;
        placed.top = top + Sum(heights, 0, first);
        placed.bottom = top + Sum(heights, 0, last + 1);
        // A cell already placed whole in an earlier part shows only its border here.
        placed.content = !progress_[i].done;
        placed.flowFrom = progress_[i].flowFrom;
        out.push_back(placed);
    }
}

bool Table::Split(int from, int to, const std::vector<double>& heights, const std::vector<double>& widths,
                  double top, double cut, bool force, const CellContent& content, std::vector<PlacedCell>& out)
{
    // Work is collected in placed and advanced and committed only at the end, so a false return
    // leaves progress_, nextRow_ and out as they were and lets Fit retry with force. rowTops[r] is
    // how far row from + r starts below the group's top, and the last entry is the group's bottom.
    std::vector<double> rowTops(heights.size() + 1, 0.0);
    for (std::size_t r = 0; r < heights.size(); ++r)
        rowTops[r + 1] = rowTops[r] + heights[r];
    std::vector<PlacedCell> placed;
    std::vector<std::pair<std::size_t, Progress>> advanced;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const TableCell& cell = cells_[i];
        if (cell.row - 1 >= to || LastRow(cell) < from)
            continue;
        const double cellTop = rowTops[static_cast<std::size_t>(FirstRow(cell, from) - from)];
        const double cellBottom = rowTops[static_cast<std::size_t>(std::min(LastRow(cell), to - 1) - from) + 1];
        // A cell starting at or below the cut belongs wholly to the next part.
        if (cellTop >= cut - kTolerance)
            continue; // wholly in the next part
        const Progress& progress = progress_[i];
        PlacedCell piece;
        piece.index = i;
        piece.top = top + cellTop;
        // The piece is clipped at the cut. content starts false, so a cell that places nothing
        // here still shows its border.
        piece.bottom = top + std::min(cellBottom, cut);
        piece.flowFrom = progress.flowFrom;
        piece.content = false;
        const double width = CellWidth(cell, widths) - cell.marginLeft - cell.marginRight;
        if (progress.done) {
            // its border only
        } else if (cellBottom <= cut + kTolerance) {
            piece.content = true;
            advanced.push_back({i, Progress{cell.textflow >= 0 ? content.flowEnd(cell) : 0, true}});
        } else if (cell.textflow >= 0) {
            // Cut by the edge: the lines that fit above it, from the top.
            const double room = std::max(0.0, cut - cellTop - cell.marginTop);
            // fitFlow resumes at the cell's saved position. Only when that position moves does the
            // piece show text, and the cell is done once the flow's end is reached.
            const std::size_t next = content.fitFlow(cell, progress.flowFrom, width, room, force);
            if (next > progress.flowFrom) {
                piece.content = true;
                piece.fromTop = true;
                piece.flowTo = next;
                advanced.push_back({i, Progress{next, next >= content.flowEnd(cell)}});
            }
        } else {
            // A line or an image cannot be cut: here when it fits above the edge, else in the next part.
            const double needed = content.height(cell, 0, width) + cell.marginTop + cell.marginBottom;
            // force places the item even when it overruns the cut, so a group refused twice still
            // makes progress.
            if (force || needed <= cut - cellTop + kTolerance) {
                piece.content = true;
                piece.fromTop = true;
                advanced.push_back({i, Progress{0, true}});
            }
        }
        placed.push_back(piece);
    }
    // next becomes the first row whose bottom lies below the cut; every row above it is complete.
    int next = from;
    while (next < to && rowTops[static_cast<std::size_t>(next - from) + 1] <= cut + kTolerance)
        ++next;
    // No content moved and no whole row fitted: report failure without touching any state.
    if (advanced.empty() && next == from)
        return false;
    for (const auto& [index, progress] : advanced)
        progress_[index] = progress;
    out.insert(out.end(), placed.begin(), placed.end());
    nextRow_ = next;
    // rowStarted_ tells Heights that row next was partly placed, so that row takes no rowDefault
    // in the following part.
    rowStarted_ = next < to;
    return true;
}

Table::Part Table::Fit(const std::vector<double>& columnWidths, std::optional<double> rowDefault, int header,
                       double boxHeight, std::optional<double> splitHeight, const CellContent& content)
{
    Part part;
    if (Finished())
        return part;
    // Head rows need rows below them and must not be joined to them by a span.
    int head = std::clamp(header, 0, rows_);
    // A head is dropped when it covers every row or is joined to the body by a span, since
    // repeating it would leave no body or repeat part of a group.
    if (head >= rows_ || (head > 0 && !CanBreakAfter(head - 1)))
        head = 0;
    // The body resumes at nextRow_, but never inside the head rows.
    const int first = std::max(nextRow_, head);
    // Head heights are measured from row 0 on every call, so the head is repeated in full at the
    // top of each box.
    const std::vector<double> headHeights = Heights(columnWidths, rowDefault, 0, head, false, content);
    const double headHeight = Sum(headHeights, 0, headHeights.size());

    // Group by group, only as far as the box reaches: no cell joins two
    // groups, so each group's heights are its own.
    std::vector<double> heights; // of rows [first, end)
    double used = headHeight;
    int end = first;
    double refusedHeight = 0; // of the group that does not fit
    while (end < rows_) {
        // Whole groups are added while the running total stays within the box. The first group
        // that overflows stops the loop, and its height is kept for the split test.
        const int groupEnd = GroupEnd(end);
        const std::vector<double> group = Heights(columnWidths, rowDefault, end, groupEnd, false, content);
        const double height = Sum(group, 0, group.size());
        if (used + height > boxHeight + kTolerance) {
            refusedHeight = height;
            break;
        }
        used += height;
        heights.insert(heights.end(), group.begin(), group.end());
        end = groupEnd;
    }

    std::vector<PlacedCell> cells;
    // Head rows go at the part's top, and the body follows directly below them at headHeight.
    PlaceRows(0, head, headHeights, 0, cells);
    PlaceRows(first, end, heights, headHeight, cells);
    // The group that does not fit waits for the next box. It is split
    // instead when the last box refused it already, or when it is taller
    // than any box (splitHeight) and at least its first row fits here.
    bool split = false;
    if (end < rows_) {
        const int groupEnd = GroupEnd(end);
        // Compact heights put a spanning cell's extra need on its last row, so the upper rows keep
        // only their own heights before the cut is made.
        const std::vector<double> compact = Heights(columnWidths, rowDefault, end, groupEnd, true, content);
        const double room = boxHeight - used;
        // No group fitted here, and the previous call left this same row over.
        const bool refusedBefore = end == first && refusedRow_ == first;
        const bool tallerThanAnyBox =
            splitHeight && refusedHeight > *splitHeight + kTolerance && compact.front() <= room + kTolerance;
        if (room > 0 && (refusedBefore || tallerThanAnyBox)) {
            // The split without force is tried first. Only a group refused before gets a forced
            // split, which places at least one line or item of each cut cell.
            split = Split(end, groupEnd, compact, columnWidths, used, room, false, content, cells) ||
                    (refusedBefore && Split(end, groupEnd, compact, columnWidths, used, room, true, content, cells));
        }
    }
    if (!split) {
        // Nothing placed and no split: remember the row so the next box splits it, and return
        // Error with no cells.
        if (end == first) {
            refusedRow_ = first;
            part.status = Status::Error;
            return part;
        }
        nextRow_ = end;
        rowStarted_ = false;
    }
    part.cells = std::move(cells);
    // A split part fills the box to its lower edge; otherwise the part is as tall as the rows it
    // holds.
    part.height = split ? boxHeight : used;
    part.status = Finished() ? Status::Done : Status::BoxFull;
    // The group at nextRow_ was left over by this box, so it counts as refused. If the next box
    // cannot hold it either, that Fit call splits it.
    refusedRow_ = nextRow_;
    return part;
}

} // namespace pdf

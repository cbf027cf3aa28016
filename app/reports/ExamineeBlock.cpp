/*
 * Turns the five examinee fields into positioned texts for the PDF block. Each row is measured
 * first to fix the widths of its centre and right columns, and the left column gets what remains;
 * each field is then placed at the normal size, shrunk into its column, set on a line of its own,
 * or wrapped. Baselines and the height follow from each line's index and the fixed pitch.
 */
#include "app/reports/ExamineeBlock.h"

#include "platform/pdf/FontSet.h"
#include "platform/pdf/Textflow.h"

#include <algorithm>
#include <limits>

namespace {

double TextWidth(std::u32string_view text, double size)
{
    // Font widths are per 1000 units of size: a glyph 500 wide at size 12 takes 6 points.
    double width = 0;
    for (char32_t c : text)
        width += pdf::FontMetrics::Width(c) * size / 1000.0;
    return width;
}

// The size at which a text `natural` wide at the normal size fits `room`; 0 when none readable does.
double FittingSize(double natural, double room)
{
    if (natural <= room)
        return ExamineeBlock::kSize;
    // Scaled so the text just fills `room`: 200 points natural in a 160-point room gives 9.6,
    // readable; in a 140-point room 8.4, below kMinSize, so 0.
    const double size = ExamineeBlock::kSize * room / natural;
    return size >= ExamineeBlock::kMinSize ? size : 0;
}

} // namespace

ExamineeBlock::ExamineeBlock(const std::array<std::string, 5>& fields, double width)
{
    enum Side { Left, Centre, Right };
    struct Field {
        int index;
        Side side;
    };
    const std::vector<std::vector<Field>> rows = {{{0, Left}, {1, Centre}, {2, Right}}, {{3, Left}, {4, Right}}};

    std::vector<std::vector<Text>> lines;
    for (const std::vector<Field>& row : rows) {
        // The centre and right fields keep their own width, up to a third of
        // the block each (two thirds for a right field alone); the left
        // field has what is left of them.
        const bool hasCentre = std::any_of(row.begin(), row.end(), [](const Field& f) { return f.side == Centre; });
        // With a block 480 wide and a centre field, a centre or right field may take 160 - 12 =
        // 148 points; a right field alone 320 - 12 = 308.
        const double most = (hasCentre ? width / 3 : width * 2 / 3) - kColumnGap;
        double centre = 0;
        double right = 0;
        for (const Field& field : row) {
            const std::string& typed = fields[static_cast<std::size_t>(field.index)];
            const double natural = TextWidth(pdf::PrintableText(typed, false), kSize);
            if (field.side == Centre)
                centre = std::min(natural, most);
            else if (field.side == Right)
                right = std::min(natural, most);
        }
        // A centred field leaves (width - centre) / 2 on each side, so with 480 and a centre of
        // 100 the left field has 190 - 12 = 178.
        const double leftRoom = (hasCentre ? (width - centre) / 2 : width - right) - kColumnGap;

        std::vector<Text> placed;
        for (const Field& field : row) {
            const std::string& typed = fields[static_cast<std::size_t>(field.index)];
            const std::u32string shown = pdf::PrintableText(typed, false);
            const std::string text = pdf::EncodeUtf8(shown);
            const double natural = TextWidth(shown, kSize);
            const double room = field.side == Left ? leftRoom : field.side == Centre ? centre : right;
            const double size = FittingSize(natural, room);
            if (size > 0) {
                const double w = natural * size / kSize;
                const double x = field.side == Left ? 0 : field.side == Centre ? (width - w) / 2 : width - w;
                placed.push_back({text, x, 0, size});
                continue;
            }
            // A line of its own across the block, or as many as it takes,
            // broken where the text breaks.
            if (const double whole = FittingSize(natural, width); whole > 0) {
                lines.push_back({{text, 0, 0, whole}});
                continue;
            }
            pdf::TextStyle style;
            style.fontsize = kSize;
            pdf::Textflow flow;
            flow.Append(pdf::PrintableText(typed), style);
            // The flow's items are gathered back into one string so that each fitted line's begin
            // and end indexes cut the same characters out of it.
            std::u32string characters;
            for (const pdf::Textflow::Item& item : flow.Items())
                characters += item.c;
            for (const pdf::Textflow::Line& line :
                 flow.Fit(0, width, std::numeric_limits<double>::infinity()).lines)
                lines.push_back({{pdf::EncodeUtf8(std::u32string_view(characters).substr(line.begin, line.end - line.begin)), 0,
                                  0, kSize}});
        }
        // A row whose fields all went to lines of their own adds no empty line.
        if (!placed.empty())
            lines.push_back(std::move(placed));
    }

    const double ascender = pdf::FontMetrics::kAscender * kSize;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        for (Text& text : lines[k]) {
            text.baseline = ascender + static_cast<double>(k) * kLinePitch;
            text.line = k;
            texts_.push_back(std::move(text));
        }
    }
    height_ = lines.empty() ? 0 : ascender + static_cast<double>(lines.size() - 1) * kLinePitch;
}

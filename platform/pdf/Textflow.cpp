#include "platform/pdf/Textflow.h"

#include "platform/pdf/FontSet.h"
#include "platform/pdf/PdfError.h"

#include <algorithm>
#include <limits>

namespace pdf {
namespace {

constexpr double kTolerance = 1e-6;

// Characters that may not begin a line, and ones that may not end it.
constexpr std::u32string_view kNoLineStart = U"、。，．・：；？！）」』】〕〉》｝ーぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮ々)]},.:;?!%";
constexpr std::u32string_view kNoLineEnd = U"（「『【〔〈《｛([{";

// Japanese text has no blanks between words: a line may break beside any
// character but ASCII and half-width katakana.
bool IsWide(char32_t c) { return c > 0x7E && (c < 0xFF61 || c > 0xFF9F); }

// Whether a line may break between `before` and `after`: after a blank, and
// next to a full-width character unless punctuation forbids it. Blanks
// themselves hang at the end of a line.
bool CanBreakBetween(char32_t before, char32_t after)
{
    if (after == U' ')
        return false;
    if (before == U' ')
        return true;
    if (kNoLineStart.find(after) != std::u32string_view::npos || kNoLineEnd.find(before) != std::u32string_view::npos)
        return false;
    return IsWide(before) || IsWide(after);
}

} // namespace

double Textflow::ItemWidth(const Item& item, const TextStyle& style)
{
    return FontMetrics::Width(item.c) * style.fontsize / 1000.0;
}

void Textflow::Append(std::u32string_view text, const TextStyle& style)
{
    if (styles_.size() >= std::numeric_limits<std::uint16_t>::max())
        throw PdfError(PdfError::kScope, {}, "Too many style changes in one text flow");
    styles_.push_back(style);
    const auto index = static_cast<std::uint16_t>(styles_.size() - 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\r') {
            if (i + 1 < text.size() && text[i + 1] == U'\n')
                ++i;
            c = U'\n';
        }
        items_.push_back({c, index});
    }
    breakings_.clear();
}

Textflow::Line Textflow::NextLine(std::size_t from, double width) const
{
    Line line;
    line.begin = from;
    std::size_t i = from;
    double x = 0;
    std::size_t lastBreak = std::string::npos;
    bool wrapped = false;
    while (i < items_.size() && items_[i].c != U'\n') {
        const double w = ItemWidth(items_[i], styles_[items_[i].style]);
        if (i > from && CanBreakBetween(items_[i - 1].c, items_[i].c))
            lastBreak = i;
        if (i > from && items_[i].c != U' ' && x + w > width + kTolerance) {
            wrapped = true;
            break;
        }
        x += w;
        ++i;
    }
    std::size_t end = i;
    if (wrapped) {
        end = lastBreak != std::string::npos ? lastBreak : i;
        line.next = end;
        while (line.next < items_.size() && items_[line.next].c == U' ')
            ++line.next;
    } else {
        line.next = i < items_.size() ? i + 1 : i;
    }
    // Blanks hang at the end of the line: they take no room and are not drawn.
    line.end = end;
    while (line.end > line.begin && items_[line.end - 1].c == U' ')
        --line.end;
    for (std::size_t k = line.begin; k < line.end; ++k)
        line.width += ItemWidth(items_[k], styles_[items_[k].style]);

    // Metrics: the largest size and leading on the line, its blanks
    // included; an empty line takes the style of its line break.
    const TextStyle& first = styles_[items_[line.begin].style];
    line.alignment = first.alignment;
    line.fontsize = first.fontsize;
    line.leading = first.LeadingPoints();
    for (std::size_t k = line.begin; k < end; ++k) {
        const TextStyle& style = styles_[items_[k].style];
        line.fontsize = std::max(line.fontsize, style.fontsize);
        line.leading = std::max(line.leading, style.LeadingPoints());
    }
    return line;
}

const Textflow::Breaking& Textflow::BreakingAt(std::size_t from, double width, std::size_t& index) const
{
    for (const Breaking& breaking : breakings_) {
        if (breaking.width != width)
            continue;
        const auto line = std::lower_bound(breaking.lines.begin(), breaking.lines.end(), from,
                                           [](const Line& l, std::size_t position) { return l.begin < position; });
        if (line != breaking.lines.end() && line->begin == from) {
            index = static_cast<std::size_t>(line - breaking.lines.begin());
            return breaking;
        }
    }
    // A few widths at most are in use at a time (a page's box, a table cell).
    constexpr std::size_t kKept = 4;
    if (breakings_.size() >= kKept)
        breakings_.erase(breakings_.begin());
    Breaking& breaking = breakings_.emplace_back();
    breaking.width = width;
    breaking.tops.push_back(0);
    for (std::size_t pos = from; pos < items_.size();) {
        const Line line = NextLine(pos, width);
        breaking.lines.push_back(line);
        breaking.tops.push_back(breaking.tops.back() + line.leading);
        pos = line.next;
    }
    index = 0;
    return breaking;
}

Textflow::Layout Textflow::Fit(std::size_t from, double width, double height, bool force, std::size_t until) const
{
    // Each line takes its leading as height, with the extra room split evenly
    // above and below the em box of its largest character.
    Layout layout;
    layout.next = from;
    if (from >= items_.size())
        return layout;
    std::size_t index = 0;
    const Breaking& breaking = BreakingAt(from, width, index);
    double top = 0;
    for (; index < breaking.lines.size() && breaking.lines[index].begin < until; ++index) {
        Line line = breaking.lines[index];
        const double bottom = top + line.leading;
        if (bottom > height + kTolerance && !(force && layout.lines.empty())) {
            layout.status = layout.lines.empty() ? Status::BoxEmpty : Status::BoxFull;
            return layout;
        }
        line.baseline = top + (line.leading - line.fontsize) / 2 + FontMetrics::kAscender * line.fontsize;
        layout.lines.push_back(line);
        layout.height = bottom;
        top = bottom;
        layout.next = line.next;
    }
    layout.status = Status::Done;
    return layout;
}

double Textflow::Height(std::size_t from, double width) const
{
    if (from >= items_.size())
        return 0;
    std::size_t index = 0;
    const Breaking& breaking = BreakingAt(from, width, index);
    return breaking.tops.back() - breaking.tops[index];
}

} // namespace pdf

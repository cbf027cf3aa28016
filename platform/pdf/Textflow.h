#pragma once
#include "platform/pdf/Style.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pdf {

// The text of one text flow: runs of characters in their styles, broken into
// lines for a given width and poured into boxes one after another.
class Textflow {
public:
    struct Item {
        char32_t c;
        std::uint16_t style;
    };

    // One line: items [begin, end) are what it draws, without its line
    // break and the blanks that hang at its end; `width` is theirs; the next
    // line begins at `next`.
    struct Line {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t next = 0;
        double width = 0;
        double fontsize = 0;
        double leading = 0;
        Alignment alignment = Alignment::Left;
        double baseline = 0; // distance from the box top down to the baseline
    };

    enum class Status { Done, BoxFull, BoxEmpty };

    struct Layout {
        std::vector<Line> lines;
        std::size_t next = 0; // position after the placed lines
        double height = 0;    // the leadings of the placed lines added up
        Status status = Status::Done;
    };

    // Appends text; CR LF, CR and LF are line breaks.
    void Append(std::u32string_view text, const TextStyle& style);
    const TextStyle& LastStyle() const { return styles_.back(); }
    const std::vector<TextStyle>& Styles() const { return styles_; }
    const std::vector<Item>& Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }

    // Lines from `from` that fit a box of `width` by `height`; with `force`,
    // at least one line even when it is taller than the box. Lines that
    // begin at `until` or later are left out.
    Layout Fit(std::size_t from, double width, double height, bool force = false,
               std::size_t until = std::u32string::npos) const;
    // The height of the whole text from `from` on, set `width` wide.
    double Height(std::size_t from, double width) const;

    static double ItemWidth(const Item& item, const TextStyle& style);

private:
    // The text from one line start to its end broken into lines `width`
    // wide, with the leadings added up before each line. A flow is broken
    // once for each width however many boxes it is poured into: each box
    // only looks its lines up.
    struct Breaking {
        double width = 0;
        std::vector<Line> lines;
        std::vector<double> tops; // tops[k]: the leadings of lines 0 to k - 1; one more entry than lines
    };

    Line NextLine(std::size_t from, double width) const;
    // The breaking of `width` that has a line beginning at `from` (made when
    // none has), and the index of that line.
    const Breaking& BreakingAt(std::size_t from, double width, std::size_t& index) const;

    std::vector<Item> items_;
    std::vector<TextStyle> styles_;
    mutable std::vector<Breaking> breakings_; // dropped whenever text is added
};

} // namespace pdf

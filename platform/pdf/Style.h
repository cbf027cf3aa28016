#pragma once
#include "platform/pdf/OptionList.h"

#include <optional>
#include <string>
#include <string_view>

namespace pdf {

// An RGB colour, components 0 to 1.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;
    bool operator==(const Color&) const = default;

    // "#RRGGBB" or one of the names black, white, red, green, blue; nothing otherwise.
    static std::optional<Color> Parse(std::string_view text);
    // The colour operands "r g b".
    std::string Operands() const;
};

enum class Alignment { Left, Center, Right };

// Where a line or image sits in its box: fractions of the free room from the
// left and from the bottom (0 left/bottom, 0.5 centre, 1 right/top).
struct Placement {
    double horizontal = 0;
    double vertical = 0;

    // "center", "left", "top", ... or "{left top}"; throws PdfError on anything else.
    static Placement Parse(std::string_view text);
};

// The style of a run of text in a text flow.
struct TextStyle {
    int font = -1;
    double fontsize = 0;
    Alignment alignment = Alignment::Left;
    Length leading{100, true};
    bool fakebold = false;
    Color fill;

    double LeadingPoints() const { return leading.Resolve(fontsize); }
};

// Stroke width of simulated bold text, per point of font size.
inline constexpr double kFakeBoldWidth = 0.03;

} // namespace pdf

/*
 * Turns option text into a colour or a placement. Color::Parse reads a "#" followed by six hex
 * digits, or one of five names, into components from 0 to 1, and Operands writes them back as
 * three numbers. Placement::Parse maps one or two position words to horizontal and vertical
 * fractions, throwing a kOption PdfError through BadPosition for anything it cannot read.
 */
#include "platform/pdf/Style.h"

#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfFile.h"

namespace pdf {
namespace {

// Value of one hexadecimal digit in either case; -1 marks any other character so the caller can
// reject the text.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

[[noreturn]] void BadPosition(std::string_view text)
{
    // The error names the whole option text, not the word that failed.
    throw PdfError(PdfError::kOption, {}, "Bad position '" + std::string(text) + "'");
}

} // namespace

std::optional<Color> Color::Parse(std::string_view text)
{
    // Only "#" plus exactly six digits is read this way; "#fff" or a longer string falls through
    // to the name checks and ends as nullopt.
    if (text.size() == 7 && text[0] == '#') {
        int v[6];
        for (int i = 0; i < 6; ++i) {
            v[i] = HexDigit(text[static_cast<std::size_t>(i) + 1]);
            if (v[i] < 0)
                return std::nullopt;
        }
        // Each digit pair becomes a fraction of 255: "#FF8000" gives 1, 128/255 ≈ 0.502 and 0.
        return Color{(v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0, (v[4] * 16 + v[5]) / 255.0};
    }
    if (text == "black")
        return Color{0, 0, 0};
    if (text == "white")
        return Color{1, 1, 1};
    if (text == "red")
        return Color{1, 0, 0};
    if (text == "green")
        return Color{0, 1, 0};
    if (text == "blue")
        return Color{0, 0, 1};
    return std::nullopt;
}

std::string Color::Operands() const
{
    return Num(r) + " " + Num(g) + " " + Num(b);
}

Placement Placement::Parse(std::string_view text)
{
    // SplitList yields one word for "center" and two for a braced list such as "{left top}".
    const std::vector<std::string> words = OptionList::SplitList(text);
    // Maps a word to its fraction on one axis; a word of the wrong axis, such as "top" for the
    // horizontal one, throws.
    auto fraction = [&](const std::string& word, bool horizontal) -> double {
        if (word == "center")
            return 0.5;
        if (horizontal && word == "left")
            return 0;
        if (horizontal && word == "right")
            return 1;
        if (!horizontal && word == "bottom")
            return 0;
        if (!horizontal && word == "top")
            return 1;
        // BadPosition never returns, so the lambda needs no final return.
        BadPosition(text);
    };
    Placement placement;
    // A single word fixes one axis and centres the other: "right" gives {1, 0.5}, "top" gives
    // {0.5, 1}.
    if (words.size() == 1) {
        const std::string& word = words[0];
        if (word == "center") {
            placement = {0.5, 0.5};
        } else if (word == "left" || word == "right") {
            placement = {fraction(word, true), 0.5};
        } else if (word == "top" || word == "bottom") {
            placement = {0.5, fraction(word, false)};
        } else {
            BadPosition(text);
        }
    } else if (words.size() == 2) {
        // Two words are read horizontal first: "{left top}" gives {0, 1}, while "{top left}"
        // throws.
        placement = {fraction(words[0], true), fraction(words[1], false)};
    } else {
        // Empty text and three or more words are rejected.
        BadPosition(text);
    }
    return placement;
}

} // namespace pdf

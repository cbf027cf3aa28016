#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pdf {

// Metrics of the report font: a fixed-pitch Japanese Gothic face, measured
// as the font tool's CID font draws it once the file is converted. There the
// text is UTF-16 mapped to CIDs through the UniJIS-UTF16-H CMap, and the CID
// font gives CIDs 1 to 95, 231 to 389 and 631 half an em and every other CID
// a full em. So the half-width characters are ASCII except the backslash,
// the vertical bar and the tilde (which reach full-width CIDs), half-width
// katakana, the control codes (the CMap's not-defined glyph, CID 1) and a
// few others the CMap sends to JIS-Roman CIDs. The em box runs from the
// descender to the ascender.
struct FontMetrics {
    static constexpr double kAscender = 0.859;
    static constexpr double kDescender = 0.141;

    // Advance width in thousandths of an em.
    static int Width(char32_t c)
    {
        struct Range {
            char32_t first, last;
        };
        static constexpr Range kHalfWidth[] = {
            {0x0000, 0x005B}, {0x005D, 0x007B}, {0x007D, 0x007D}, // all but \ | ~
            {0x00A0, 0x00A0}, {0x00A5, 0x00A6},                   // no-break space, yen, broken bar
            {0x02CB, 0x02CB}, {0x02DC, 0x02DC}, {0x0300, 0x0300}, {0x0303, 0x0303}, {0x0332, 0x0332},
            {0x2002, 0x2002}, {0x2011, 0x2011}, // en space, non-breaking hyphen
            {0xFF61, 0xFF9F},                   // half-width katakana
            {0xFFE8, 0xFFE8},                   // half-width vertical bar
        };
        if (c > 0xFFE8 || (c > 0x2011 && c < 0xFF61)) // the common case: kana and kanji
            return 1000;
        for (const Range& range : kHalfWidth) {
            if (c < range.first)
                return 1000;
            if (c <= range.last)
                return 500;
        }
        return 1000;
    }

    // Whether a converted report draws `c` here: its CMap maps it to a CID
    // that the Japanese font of the fontconfig alias has a glyph for. A
    // viewer reading a code the CMap lacks may lose its place in the rest of
    // the string; a CID without a glyph prints as an empty box. The table is
    // FontCoverage.cpp, which tools/cid_coverage.py makes by drawing the
    // CMap's codes with poppler.
    static bool Shows(char32_t c);
};

// The mark printed in place of a character the converted font cannot show.
inline constexpr char32_t kUnprintable = U'\u3013';

// Typed text as the report prints it, UTF-8 in: composed (NFC) except for
// the CJK compatibility ideographs the font draws, which print as typed; a
// standardized variation sequence of such an ideograph printed as the
// ideograph, other variation selectors dropped (the base character prints);
// a tab made a blank, and every other character the converted font cannot
// show made kUnprintable, so that what is measured is what is drawn before
// and after conversion.
// Line breaks (CR, LF) stay; with `lineBreaks` false each becomes a blank.
std::u32string PrintableText(std::string_view utf8, bool lineBreaks = true);

// The characters of one logical font, spread over simple single-byte font
// objects of at most 256 codes each: a character gets the next free code of
// the newest object the first time it is shown, and keeps it for the whole
// document.
class FontSet {
public:
    static constexpr int kCodesPerObject = 256;

    struct Glyph {
        int object = 0;    // index of the font object
        std::uint8_t code = 0;
    };

    Glyph Encode(char32_t c);

    int ObjectCount() const { return static_cast<int>(objects_.size()); }
    // The characters of font object `object`, in code order (code 0 first).
    const std::vector<char32_t>& Characters(int object) const { return objects_.at(static_cast<std::size_t>(object)); }

    // The ToUnicode map of a font object holding `characters`: one range
    // from code 0 to the last code with an array of UTF-16BE strings.
    static std::string ToUnicodeCMap(const std::vector<char32_t>& characters);

private:
    std::vector<std::vector<char32_t>> objects_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

// UTF-8 to code points; a malformed sequence gives U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
// Code points to UTF-8.
std::string EncodeUtf8(std::u32string_view text);

} // namespace pdf

#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace pdf {

// Metrics of the report font: a fixed-pitch Japanese Gothic face. Half-width
// characters (ASCII and half-width katakana) are half an em wide, every other
// character a full em. The em box runs from the descender to the ascender.
struct FontMetrics {
    static constexpr double kAscender = 0.859;
    static constexpr double kDescender = 0.141;

    // Advance width in thousandths of an em.
    static int Width(char32_t c)
    {
        if ((c >= 0x20 && c <= 0x7E) || (c >= 0xFF61 && c <= 0xFF9F))
            return 500;
        return 1000;
    }
};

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

} // namespace pdf

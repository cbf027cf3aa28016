#include "platform/pdf/FontSet.h"

#include "platform/base/Utf.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace pdf {
namespace {

void AppendHex16(std::string& out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += digits[(value >> shift) & 0xF];
}

void AppendHex8(std::string& out, unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    out += digits[(value >> 4) & 0xF];
    out += digits[value & 0xF];
}

bool IsVariationSelector(char32_t c) { return (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF); }

bool IsCompatibilityIdeograph(char32_t c) { return (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x2F800 && c <= 0x2FA1F); }

// The CJK compatibility ideograph that `base` followed by the standardized
// variation selector `selector` stands for, or 0. Every compatibility
// ideograph has such a sequence: its unified form (its canonical
// decomposition) with FE00, FE01 or FE02, given in code point order to the
// ideographs of one unified form.
char32_t CompatibilityVariant(char32_t base, char32_t selector)
{
    static const std::unordered_map<std::uint64_t, char32_t> variants = [] {
        std::unordered_map<std::uint64_t, char32_t> map;
        std::unordered_map<char32_t, char32_t> nextSelector;
        for (const auto& [first, last] : {std::pair<char32_t, char32_t>{0xF900, 0xFAFF}, {0x2F800, 0x2FA1F}}) {
            for (char32_t c = first; c <= last; ++c) {
                if (QChar::decompositionTag(c) != QChar::Canonical)
                    continue;
                const std::u32string unified = QChar::decomposition(c).toStdU32String();
                if (unified.size() != 1)
                    continue;
                char32_t& next = nextSelector.try_emplace(unified[0], 0xFE00).first->second;
                map.emplace(std::uint64_t{unified[0]} << 32 | next++, c);
            }
        }
        return map;
    }();
    const auto found = variants.find(std::uint64_t{base} << 32 | selector);
    return found != variants.end() ? found->second : 0;
}

// A compatibility ideograph the font draws prints as typed: composing would
// replace it by its unified form, and names are registered in these forms.
bool KeptAsTyped(char32_t c) { return IsCompatibilityIdeograph(c) && FontMetrics::Shows(c); }

// NFC, leaving the ideographs kept as typed in place. They compose with
// nothing, so the text between them is composed on its own.
std::u32string Composed(const std::u32string& text)
{
    auto compose = [](std::u32string_view part) {
        return QString::fromUcs4(part.data(), static_cast<qsizetype>(part.size()))
            .normalized(QString::NormalizationForm_C)
            .toStdU32String();
    };
    std::u32string out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (KeptAsTyped(text[i])) {
            out += compose(std::u32string_view(text).substr(start, i - start));
            out += text[i];
            start = i + 1;
        }
    }
    return out + compose(std::u32string_view(text).substr(start));
}

} // namespace

std::u32string PrintableText(std::string_view utf8, bool lineBreaks)
{
    std::u32string text;
    bool plain = true; // printable ASCII and line breaks only: nothing to compose or replace
    for (char32_t c : DecodeUtf8(utf8)) {
        if (IsVariationSelector(c)) {
            // A standardized variant of a compatibility ideograph prints as
            // that ideograph where the font draws it; other selectors go.
            if (!text.empty()) {
                const char32_t ideograph = CompatibilityVariant(text.back(), c);
                if (ideograph != 0 && FontMetrics::Shows(ideograph))
                    text.back() = ideograph;
            }
            continue;
        }
        if (c == U'\t')
            c = U' ';
        plain = plain && ((c >= 0x20 && c < 0x7F) || c == U'\n' || c == U'\r');
        text += c;
    }
    if (!plain) {
        // Composed first, so that a base and its combining mark print as one character.
        text = Composed(text);
        for (char32_t& c : text) {
            if (c != U'\n' && c != U'\r' && !FontMetrics::Shows(c))
                c = kUnprintable;
        }
    }
    if (lineBreaks)
        return text;
    // On one line each break is a blank; CR LF is one break.
    std::u32string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n')
            continue;
        line += text[i] == U'\r' || text[i] == U'\n' ? U' ' : text[i];
    }
    return line;
}

FontSet::Glyph FontSet::Encode(char32_t c)
{
    if (const auto found = glyphs_.find(c); found != glyphs_.end())
        return found->second;
    if (objects_.empty() || objects_.back().size() >= kCodesPerObject)
        objects_.emplace_back();
    Glyph glyph;
    glyph.object = static_cast<int>(objects_.size()) - 1;
    glyph.code = static_cast<std::uint8_t>(objects_.back().size());
    objects_.back().push_back(c);
    glyphs_.emplace(c, glyph);
    return glyph;
}

std::string FontSet::ToUnicodeCMap(const std::vector<char32_t>& characters)
{
    std::string out;
    out += "/CIDInit /ProcSet findresource begin\n"
           "12 dict begin\n"
           "begincmap\n"
           "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
           "/CMapName /Adobe-Identity-UCS def\n"
           "/CMapType 2 def\n"
           "1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    if (!characters.empty()) {
        out += "1 beginbfrange\n<00> <";
        AppendHex8(out, static_cast<unsigned>(characters.size() - 1));
        out += "> [";
        for (std::size_t i = 0; i < characters.size(); ++i) {
            const char32_t c = characters[i];
            out += i % 8 == 0 ? "\n<" : " <";
            if (c >= 0x10000) {
                const unsigned v = static_cast<unsigned>(c) - 0x10000;
                AppendHex16(out, 0xD800 + (v >> 10));
                AppendHex16(out, 0xDC00 + (v & 0x3FF));
            } else {
                AppendHex16(out, static_cast<unsigned>(c));
            }
            out += '>';
        }
        out += "]\nendbfrange\n";
    }
    out += "endcmap\n"
           "CMapName currentdict /CMap defineresource pop\n"
           "end\n"
           "end\n";
    return out;
}

std::u32string DecodeUtf8(std::string_view text)
{
    const std::u16string units = base::Utf8ToUtf16(text);
    std::u32string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        // Utf8ToUtf16 writes surrogates only in well-formed pairs.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size()) {
            out += 0x10000 + ((unit - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            ++i;
        } else {
            out += unit;
        }
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    for (char32_t c : text) {
        if (c >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(c);
        }
    }
    return base::Utf16ToUtf8(units);
}

} // namespace pdf

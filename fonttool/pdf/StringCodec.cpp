/*
 * Converts between raw bytes and the two PDF string token forms, literal "(...)" and hexadecimal
 * "<...>". Each decoder expects the opening delimiter at index 0, skips it, and reads up to the
 * matching close. Each encoder appends a whole token, delimiters included, that decodes back to
 * the same bytes. The To forms clear a caller's buffer and fill it.
 */
#include "fonttool/pdf/StringCodec.h"

#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/Pdf.h"

namespace corvelle {

std::string DecodeLiteral(std::string_view text)
{
    std::string out;
    DecodeLiteralTo(out, text);
    return out;
}

void DecodeLiteralTo(std::string& out, std::string_view text)
{
    out.clear();
    const std::size_t n = text.size();
    // Index 0 holds the opening parenthesis, so the scan starts one level deep. Balanced inner
    // parentheses are kept as bytes, and only the one that brings the level to zero ends the
    // token; any text after it is left unread.
    int nesting = 1;
    for (std::size_t i = 1; i < n; ++i) {
        const char b = text[i];
        if (b == '\\') {
            // A backslash as the last byte ends the loop with no closing parenthesis, so the call
            // throws.
            if (++i >= n)
                break;
            const char e = text[i];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            // A backslash before a line end (CR, LF, CR LF or LF CR) joins the lines and adds
            // nothing.
            case '\r':
                if (i + 1 < n && text[i + 1] == '\n')
                    ++i;
                break;
            case '\n':
                if (i + 1 < n && text[i + 1] == '\r')
                    ++i;
                break;
            default:
                // Up to three octal digits are read and the value is cut to one byte, so "\777"
                // (511) gives 255.
                if (e >= '0' && e <= '7') {
                    unsigned value = static_cast<unsigned>(e - '0');
                    for (int more = 0; more < 2 && i + 1 < n && text[i + 1] >= '0' && text[i + 1] <= '7'; ++more)
                        value = value * 8u + static_cast<unsigned>(text[++i] - '0');
                    out += static_cast<char>(value & 0xFFu);
                } else {
                    // An unknown escape drops the backslash and keeps the character.
                    out += e;
                }
            }
        } else if (b == '(') {
            ++nesting;
            out += b;
        } else if (b == ')') {
            if (--nesting == 0)
                return;
            out += b;
        } else {
            out += b;
        }
    }
    throw PDF::LogicError("Without string closing parenthesis");
}

void AppendLiteral(std::string& out, std::string_view bytes)
{
    out += '(';
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        switch (b) {
        case '\\': out += "\\\\"; break;
        // Parentheses are escaped even when balanced, so decoding never depends on nesting.
        case '(': out += "\\("; break;
        case ')': out += "\\)"; break;
        case '\b': out += "\\b"; break;
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\f': out += "\\f"; break;
        case '\r': out += "\\r"; break;
        default:
            // Other control bytes become three octal digits, so 0x1B is written as "\033". Bytes
            // from 0x20 up, 0x7F and above included, are copied unchanged.
            if (b < 0x20) {
                const char octal[4] = {'\\', static_cast<char>('0' + ((b >> 6) & 7)), static_cast<char>('0' + ((b >> 3) & 7)),
                                       static_cast<char>('0' + (b & 7))};
                out.append(octal, 4);
            } else {
                out += ch;
            }
        }
    }
    out += ')';
}

std::string DecodeHex(std::string_view text)
{
    std::string out;
    DecodeHexTo(out, text);
    return out;
}

void DecodeHexTo(std::string& out, std::string_view text)
{
    auto value = [](char c) -> unsigned {
        if (c >= '0' && c <= '9')
            return static_cast<unsigned>(c - '0');
        if (c >= 'a' && c <= 'f')
            return static_cast<unsigned>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return static_cast<unsigned>(c - 'A' + 10);
        // Any character that is not a hex digit counts as 0.
        return 0;
    };
    out.clear();
    const std::size_t n = text.size();
    std::size_t i = 1;
    while (i < n) {
        if (IsWhite(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        // Reading stops at '>' or at the end of the text; a missing '>' is not an error.
        if (text[i] == '>')
            break;
        const unsigned high = value(text[i++]);
        while (i < n && IsWhite(static_cast<unsigned char>(text[i])))
            ++i;
        // An odd last digit gets a low nibble of 0, so "<ABC>" gives the bytes 0xAB and 0xC0.
        unsigned low = 0;
        if (i < n && text[i] != '>')
            low = value(text[i++]);
        out += static_cast<char>((high << 4) | low);
    }
}

void AppendHex(std::string& out, std::string_view bytes)
{
    // Digits are lower case, two per byte, with no whitespace, so bytes 0x0A and 0xFF give
    // "<0aff>".
    static constexpr char kHex[] = "0123456789abcdef";
    out += '<';
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    out += '>';
}

} // namespace corvelle

/*
 * File helpers for the report tests: reading raw bytes, decoding a page stored as 16-bit text, and
 * counting substring hits.
 */
#include "tests/reports/TempFolder.h"

#include "platform/base/Utf.h"

#include <fstream>
#include <iterator>

std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadPage(const std::filesystem::path& path)
{
    // Skips the first two bytes, then turns each little-endian byte pair into one UTF-16 unit. An
    // odd last byte is dropped, so 7 bytes give 2 units.
    std::string bytes = ReadBytes(path);
    if (bytes.size() < 2)
        return {};
    std::u16string units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                       (static_cast<unsigned char>(bytes[i + 1]) << 8));
    return base::Utf16ToUtf8(units);
}

int CountOf(const std::string& text, const std::string& needle)
{
    int n = 0;
    // Each search resumes after the previous hit, so hits never overlap: "aa" in "aaaa" counts 2.
    for (std::size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size()))
        ++n;
    return n;
}

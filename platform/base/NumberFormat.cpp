/*
 * Formats numbers with std::to_chars, which ignores the locale. ToChars gives an empty text when
 * the 512-byte buffer is too small.
 */
#include "platform/base/NumberFormat.h"

#include <charconv>
#include <cmath>

namespace base {
namespace {
template <typename... Args>
std::string ToChars(Args... args)
{
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, args...);
    if (result.ec != std::errc())
        return {};
    return std::string(buffer, result.ptr);
}
} // namespace

std::string FormatFixed(double value, int decimals)
{
    // A negative count of decimals is treated as 0.
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    return ToChars(value, std::chars_format::fixed, decimals);
}

std::string FormatSignificant(double value, int digits)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    // Zero is answered directly, and the sign of -0.0 is kept as "-0".
    if (value == 0)
        return std::signbit(value) ? "-0" : "0";
    return ToChars(value, std::chars_format::general, digits);
}

std::string FormatInt(long long value) { return ToChars(value); }

std::string FormatPadded(long long value, int width)
{
    // Pads the digits without the sign, then puts the sign in front of the zeros: -5 with width 3
    // gives "005", then "-005".
    std::string digits = ToChars(value < 0 ? -value : value);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

} // namespace base

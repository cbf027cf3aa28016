#pragma once
#include <cstdint>
#include <string_view>

namespace corvelle {

// Reads an optional sign and leading decimal digits (anything after them is
// ignored). False when there is no digit or the value does not fit 32 bits.
inline bool ToDecimal(std::string_view text, std::int64_t& value)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i >= text.size() || text[i] < '0' || text[i] > '9')
        return false;
    std::int64_t v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > 2147483647LL)
        return false;
    value = v;
    return true;
}

} // namespace corvelle

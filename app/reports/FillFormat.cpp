/*
 * Copies the pattern character by character, turns "%%" into one percent sign and replaces each
 * recognised conversion with the next argument; a '%' that starts no recognised conversion is
 * copied as it is.
 */
#include "app/reports/FillFormat.h"

#include <cstring>

namespace reports {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the conversion starting at pattern[at] (the '%'), or 0 when there is none.
std::size_t PlaceLength(std::string_view pattern, std::size_t at)
{
    // Flags, width, precision and any l or h modifiers are skipped before a conversion letter is
    // required: "%.3lf" gives 5, "%q" gives 0.
    std::size_t i = at + 1;
    auto more = [&] { return i < pattern.size(); };
    while (more() && std::strchr("-+ #0", pattern[i]) != nullptr)
        ++i;
    while (more() && IsDigit(pattern[i]))
        ++i;
    if (more() && pattern[i] == '.') {
        ++i;
        while (more() && IsDigit(pattern[i]))
            ++i;
    }
    while (more() && (pattern[i] == 'l' || pattern[i] == 'h'))
        ++i;
    if (more() && std::strchr("sdcfiu", pattern[i]) != nullptr)
        return i + 1 - at;
    return 0;
}

} // namespace

std::string FillFormat(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string out;
    std::size_t size = pattern.size();
    for (std::string_view a : args)
        size += a.size();
    // Each place is at least two characters and "%%" shrinks to one, so pattern plus arguments
    // bounds the output.
    out.reserve(size);
    auto next = args.begin();
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += '%';
            ++i;
            continue;
        }
        std::size_t n = PlaceLength(pattern, i);
        if (n == 0) {
            out += c;
            continue;
        }
        if (next != args.end())
            out.append(*next++);
        // Moves to the place's last character; the loop's increment steps past it.
        i += n - 1;
    }
    return out;
}

} // namespace reports

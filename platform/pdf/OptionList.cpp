/*
 * Parses option lists of blank-separated key=value pairs and answers typed queries on them. A
 * value is a bare word or a braced group that may itself nest braces. Parse and SplitList share
 * ReadGroup for braced text. The typed getters go through Find; they throw PdfError of kind
 * kOption on malformed input, while a missing key gives an empty optional.
 */
#include "platform/pdf/OptionList.h"

#include "platform/pdf/PdfError.h"

#include <charconv>
#include <cmath>

namespace pdf {
namespace {

[[noreturn]] void Fail(const std::string& message) { throw PdfError(PdfError::kOption, {}, message); }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Reads a braced group starting at text[pos] == '{'; returns the inner text
// and leaves pos after the closing brace.
std::string ReadGroup(std::string_view text, std::size_t& pos)
{
    // Counts nested braces so inner groups stay in the value: "{a {b} c}" yields "a {b} c", and
    // "{x}" read from pos 0 leaves pos at 3 and returns substr(1, 1).
    int depth = 0;
    const std::size_t start = pos;
    for (; pos < text.size(); ++pos) {
        if (text[pos] == '{') {
            ++depth;
        } else if (text[pos] == '}') {
            if (--depth == 0) {
                ++pos;
                return std::string(text.substr(start + 1, pos - start - 2));
            }
        }
    }
    // Running out of text before depth returns to 0 means a brace is unclosed.
    Fail("Unbalanced braces in option list '" + std::string(text) + "'");
}

} // namespace

OptionList OptionList::Parse(std::string_view text)
{
    OptionList list;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (pos >= text.size())
            break;
        const std::size_t keyStart = pos;
        // A key ends at '=', a blank or a brace, so "a =1" fails: the blank stops the key before
        // '='.
        while (pos < text.size() && text[pos] != '=' && !IsBlank(text[pos]) && text[pos] != '{' && text[pos] != '}')
            ++pos;
        std::string key(text.substr(keyStart, pos - keyStart));
        if (key.empty() || pos >= text.size() || text[pos] != '=')
            Fail("Option without value in option list '" + std::string(text) + "'");
        ++pos; // '='
        std::string value;
        // A braced value may be empty ("a={}"), while a bare value needs at least one character.
        if (pos < text.size() && text[pos] == '{') {
            value = ReadGroup(text, pos);
        } else {
            const std::size_t valueStart = pos;
            while (pos < text.size() && !IsBlank(text[pos])) {
                if (text[pos] == '{' || text[pos] == '}')
                    Fail("Misplaced brace in option list '" + std::string(text) + "'");
                ++pos;
            }
            value = std::string(text.substr(valueStart, pos - valueStart));
            if (value.empty())
                Fail("Empty value for option '" + key + "'");
        }
        // A later occurrence of a key overrides an earlier one.
        bool replaced = false;
        // The override keeps the position of the first occurrence in the entry order.
        for (auto& entry : list.entries_) {
            if (entry.first == key) {
                entry.second = value;
                replaced = true;
            }
        }
        if (!replaced)
            list.entries_.emplace_back(std::move(key), std::move(value));
    }
    return list;
}

const std::string* OptionList::Find(std::string_view key) const
{
    for (const auto& entry : entries_) {
        if (entry.first == key)
            return &entry.second;
    }
    return nullptr;
}

bool OptionList::Has(std::string_view key) const { return Find(key) != nullptr; }

void OptionList::AllowOnly(std::initializer_list<std::string_view> allowed) const
{
    // Throws on the first entry, in list order, whose key is not among the allowed names.
    for (const auto& entry : entries_) {
        bool known = false;
        for (std::string_view name : allowed)
            known = known || entry.first == name;
        if (!known)
            Fail("Unknown option '" + entry.first + "'");
    }
}

std::optional<std::string> OptionList::Text(std::string_view key) const
{
    if (const std::string* value = Find(key))
        return *value;
    return std::nullopt;
}

double OptionList::ParseNumber(std::string_view text)
{
    double value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes no leading '+', so it is skipped here; "+" alone then leaves nothing and
    // fails.
    if (first != last && *first == '+')
        ++first;
    const auto result = std::from_chars(first, last, value);
    // The whole text must be the number: "1.5pt" stops before "pt" and fails. "inf" and "nan",
    // which from_chars reads, fail the finiteness test.
    if (first == last || result.ec != std::errc() || result.ptr != last || !std::isfinite(value))
        Fail("'" + std::string(text) + "' is not a number");
    return value;
}

std::optional<double> OptionList::Number(std::string_view key) const
{
    const std::string* value = Find(key);
    if (!value)
        return std::nullopt;
    return ParseNumber(*value);
}

std::optional<int> OptionList::Integer(std::string_view key) const
{
    const std::optional<double> value = Number(key);
    if (!value)
        return std::nullopt;
    // "3.0" gives 3; "2.5" or anything beyond ±1e9 fails, which keeps the cast within int range.
    if (*value != std::floor(*value) || std::fabs(*value) > 1e9)
        Fail("Option '" + std::string(key) + "' needs a whole number");
    return static_cast<int>(*value);
}

std::optional<Length> OptionList::LengthValue(std::string_view key) const
{
    const std::string* value = Find(key);
    if (!value)
        return std::nullopt;
    Length length;
    std::string_view text = *value;
    // "50%" gives a percent with value 50; "%" alone leaves an empty number and fails.
    if (!text.empty() && text.back() == '%') {
        length.percent = true;
        text.remove_suffix(1);
    }
    length.value = ParseNumber(text);
    return length;
}

std::optional<bool> OptionList::Bool(std::string_view key) const
{
    const std::string* value = Find(key);
    if (!value)
        return std::nullopt;
    // Only the exact lowercase words count; "True" or "1" fail.
    if (*value == "true")
        return true;
    if (*value == "false")
        return false;
    Fail("Option '" + std::string(key) + "' needs true or false");
}

std::vector<std::string> OptionList::SplitList(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t pos = 0;
    while (true) {
        while (pos < text.size() && IsBlank(text[pos]))
            ++pos;
        if (pos >= text.size())
            break;
        // Same tokens as option values: "{a b} c" splits into "a b" and "c", and "{}" gives an
        // empty item.
        if (text[pos] == '{') {
            items.push_back(ReadGroup(text, pos));
        } else {
            const std::size_t start = pos;
            while (pos < text.size() && !IsBlank(text[pos])) {
                if (text[pos] == '{' || text[pos] == '}')
                    Fail("Misplaced brace in list '" + std::string(text) + "'");
                ++pos;
            }
            items.emplace_back(text.substr(start, pos - start));
        }
    }
    return items;
}

std::optional<std::vector<std::string>> OptionList::List(std::string_view key) const
{
    const std::string* value = Find(key);
    if (!value)
        return std::nullopt;
    return SplitList(*value);
}

std::optional<OptionList> OptionList::Nested(std::string_view key) const
{
    const std::string* value = Find(key);
    if (!value)
        return std::nullopt;
    // The value is parsed as an option list in its own right, so a value of "{width=2 color=red}"
    // gives two entries.
    return Parse(*value);
}

} // namespace pdf

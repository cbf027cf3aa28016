#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pdf {

// A length that is either absolute (points) or a percentage of something the
// caller knows ("colwidth=17%", "leading=140%").
struct Length {
    double value = 0;
    bool percent = false;

    double Resolve(double whole) const { return percent ? whole * value / 100.0 : value; }
};

// An option list as the report writer passes it: "key=value" pairs separated
// by blanks, where a value is a plain word or a braced group that may nest
// ("boxsize={495.0 26}", "fittextline={position=center font=0 fontsize=12}",
// "searchpath={{Temp}}"). Syntax errors and bad values throw PdfError.
class OptionList {
public:
    OptionList() = default;
    static OptionList Parse(std::string_view text);

    bool Has(std::string_view key) const;
    bool Empty() const { return entries_.empty(); }

    // Throws unless every key is one of `allowed`.
    void AllowOnly(std::initializer_list<std::string_view> allowed) const;

    // The value as written; a braced value without its outer braces.
    std::optional<std::string> Text(std::string_view key) const;
    std::optional<double> Number(std::string_view key) const;
    std::optional<int> Integer(std::string_view key) const;
    std::optional<Length> LengthValue(std::string_view key) const;
    std::optional<bool> Bool(std::string_view key) const;
    // The elements of a braced list (each without its own braces); a plain
    // value gives a list of one.
    std::optional<std::vector<std::string>> List(std::string_view key) const;
    // A braced value read as an option list of its own.
    std::optional<OptionList> Nested(std::string_view key) const;

    // Splits a list value into its elements.
    static std::vector<std::string> SplitList(std::string_view text);
    static double ParseNumber(std::string_view text);

private:
    const std::string* Find(std::string_view key) const;
    std::vector<std::pair<std::string, std::string>> entries_;
};

} // namespace pdf

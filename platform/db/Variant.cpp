/*
 * Implements Variant as a tagged value with an integer slot, a double slot and a string. Bool uses
 * the integer slot as -1 or 0. Date uses the double slot as an OLE day number: whole days from
 * 1899-12-30, with the time of day as the fraction. The To* conversions are lenient: a text yields
 * its leading number, and a bad text yields 0. The date helpers move between day numbers and
 * calendar parts by counting days from 1970-01-01, which is OLE day 25569.
 */
#include "platform/db/Variant.h"

#include "platform/base/NumberFormat.h"
#include "platform/db/NoCase.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace db {
namespace {

// Leading number of a text: blanks, an optional sign, digits with an optional
// fraction and exponent. No digits gives 0.
double LeadingNumber(std::string_view s)
{
    // from_chars accepts neither leading blanks nor a '+', so both are skipped here first. "
    // -3.5e2x" gives -350, and "abc" gives 0.
    std::size_t pos = 0;
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) {
        negative = s[pos] == '-';
        ++pos;
    }
    double value = 0.0;
    const auto result = std::from_chars(s.data() + pos, s.data() + s.size(), value, std::chars_format::general);
    if (result.ec != std::errc())
        return 0.0;
    return negative ? -value : value;
}

std::int64_t TruncateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    // 2^63 as a double. Values at or past it clamp to the int64 limits instead of overflowing the
    // cast. NaN gives 0.
    constexpr double limit = 9.2233720368547758e18;
    if (v >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (v <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Days from 1970-01-01 to a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // The year is counted from March, so a leap day falls at the end of the year. An era is 400
    // years, or 146097 days. Traced example: 1970-01-01 gives era 4, yoe 369, doy 306, doe 135080,
    // and 584388 + 135080 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& year, int& month, int& day)
{
    // The inverse of DaysFromCivil. Day 0 gives 1970-01-01, and -25569 gives 1899-12-30, which is
    // OLE day 0.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

constexpr std::int64_t kOleEpochFromUnix = 25569; // 1970-01-01 as an OLE day number

std::string FormatOleDate(double v)
{
    const DateParts p = PartsFromOleDate(v);
    // Day 0 with a time prints only the time, so 0.5 gives "12:00:00". Day 0 at midnight prints
    // the date, "1899/12/30".
    const bool hasDate = !(p.year == 1899 && p.month == 12 && p.day == 30);
    const bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
    std::string out;
    if (hasDate || !hasTime)
        out = base::FormatInt(p.year) + "/" + base::FormatPadded(p.month, 2) + "/" + base::FormatPadded(p.day, 2);
    if (hasTime) {
        if (!out.empty())
            out += ' ';
        out += base::FormatInt(p.hour) + ":" + base::FormatPadded(p.minute, 2) + ":" + base::FormatPadded(p.second, 2);
    }
    return out;
}

} // namespace

Variant Variant::Integer(std::int64_t v)
{
    Variant r;
    r.type_ = Type::Integer;
    r.i_ = v;
    return r;
}

Variant Variant::Double(double v)
{
    Variant r;
    r.type_ = Type::Double;
    r.d_ = v;
    return r;
}

Variant Variant::Text(std::string v)
{
    Variant r;
    r.type_ = Type::Text;
    r.s_ = std::move(v);
    return r;
}

Variant Variant::Bool(bool v)
{
    Variant r;
    r.type_ = Type::Bool;
    // Because true is stored as -1, a true Bool reads back as ToInt() -1 and ToString() "-1".
    r.i_ = v ? -1 : 0;
    return r;
}

Variant Variant::Date(double oleDate)
{
    Variant r;
    r.type_ = Type::Date;
    r.d_ = oleDate;
    return r;
}

std::int64_t Variant::ToInt() const
{
    switch (type_) {
    case Type::Null:
        return 0;
    case Type::Integer:
    case Type::Bool:
        return i_;
    case Type::Double:
    case Type::Date:
        return TruncateToInt(d_);
    case Type::Text:
        // Text is converted by its leading number, then truncated toward zero, so "7.9kg" gives 7.
        return TruncateToInt(LeadingNumber(s_));
    }
    return 0;
}

double Variant::ToDouble() const
{
    switch (type_) {
    case Type::Null:
        return 0.0;
    case Type::Integer:
    case Type::Bool:
        return static_cast<double>(i_);
    case Type::Double:
    case Type::Date:
        return d_;
    case Type::Text:
        return LeadingNumber(s_);
    }
    return 0.0;
}

std::string Variant::ToString() const
{
    switch (type_) {
    case Type::Null:
        return {};
    case Type::Integer:
    case Type::Bool:
        return base::FormatInt(i_);
    case Type::Double:
        return base::FormatSignificant(d_, 15);
    case Type::Date:
        return FormatOleDate(d_);
    case Type::Text:
        return s_;
    }
    return {};
}

bool Variant::ToBool() const
{
    if (type_ == Type::Text) {
        // Only "true" and "false", in any ASCII case, are named values. Any other text is true
        // when its leading number is non-zero, so "0.0" and "abc" are false and "2x" is true.
        if (detail::EqualsNoCase(s_, "true"))
            return true;
        if (detail::EqualsNoCase(s_, "false"))
            return false;
    }
    return ToDouble() != 0.0;
}

double Variant::ToOleDate() const
{
    // A text is first tried as a date. If that fails, it falls back to its leading number.
    if (type_ == Type::Text) {
        if (const auto parsed = ParseOleDate(s_))
            return *parsed;
    }
    return ToDouble();
}

double OleDateFromParts(const DateParts& p)
{
    const std::int64_t days = DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) + kOleEpochFromUnix;
    const double fraction = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
    const auto whole = static_cast<double>(days);
    // For a day before the epoch the time is subtracted, so 1899-12-29 06:00 gives -1 - 0.25 =
    // -1.25. PartsFromOleDate reads this back through trunc and an absolute fraction.
    return days < 0 ? whole - fraction : whole + fraction;
}

DateParts PartsFromOleDate(double oleDate)
{
    if (!std::isfinite(oleDate))
        return {};
    double whole = std::trunc(oleDate);
    // The fraction is rounded to whole seconds. 0.9999999 gives 86400 seconds, which rolls over to
    // 1899-12-31 00:00:00.
    auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(oleDate - whole) * 86400.0));
    if (seconds >= 86400) { // rounding reached the next day
        seconds -= 86400;
        whole += oleDate < 0 ? -1.0 : 1.0;
    }
    DateParts p;
    CivilFromDays(static_cast<std::int64_t>(whole) - kOleEpochFromUnix, p.year, p.month, p.day);
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    return p;
}

double OleDateFromTime(std::time_t t)
{
    std::tm local{};
    // Converts using the process's local time zone.
    localtime_r(&t, &local);
    return OleDateFromParts({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec});
}

std::optional<double> ParseOleDate(std::string_view text)
{
    std::size_t pos = 0;
    // Reads up to `maxDigits` digits and fails when there are none. A fifth year digit is left
    // unread and then fails the separator test.
    auto number = [&](int& out, std::size_t maxDigits) {
        const std::size_t start = pos;
        int v = 0;
        while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
            v = v * 10 + (text[pos++] - '0');
        out = v;
        return pos > start;
    };
    auto skipBlanks = [&] {
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    };
    skipBlanks();
    DateParts p;
    if (!number(p.year, 4) || pos >= text.size() || (text[pos] != '-' && text[pos] != '/'))
        return std::nullopt;
    // The same separator must appear twice: "2000/1/2" and "2000-01-02" parse, but a mix of '/'
    // and '-' does not.
    const char sep = text[pos++];
    if (!number(p.month, 2) || pos >= text.size() || text[pos] != sep)
        return std::nullopt;
    ++pos;
    if (!number(p.day, 2))
        return std::nullopt;
    if (p.month < 1 || p.month > 12 || p.day < 1 || p.day > 31)
        return std::nullopt;
    skipBlanks();
    // The time part is optional. When present it needs hour and minute, may have seconds, and must
    // run to the end of the text.
    if (pos < text.size()) {
        if (!number(p.hour, 2) || pos >= text.size() || text[pos] != ':')
            return std::nullopt;
        ++pos;
        if (!number(p.minute, 2))
            return std::nullopt;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!number(p.second, 2))
                return std::nullopt;
        }
        skipBlanks();
        if (pos != text.size() || p.hour > 23 || p.minute > 59 || p.second > 59)
            return std::nullopt;
    }
    // A day past the end of its month (February 30) is no date.
    const DateParts check = PartsFromOleDate(OleDateFromParts({p.year, p.month, p.day, 0, 0, 0}));
    // The round trip normalises an impossible day, for example 31 in a 30-day month becomes the
    // 1st of the next month, so any mismatch means the date does not exist.
    if (check.month != p.month || check.day != p.day)
        return std::nullopt;
    return OleDateFromParts(p);
}

} // namespace db

/*
 * Reads database values as OLE dates and formats them for the report header. Values are checked
 * against the year range before db::PartsFromOleDate splits them into parts.
 */
#include "app/reports/OleDate.h"

#include "platform/base/NumberFormat.h"

#include <cmath>

namespace reports {

std::optional<db::DateParts> OleDateParts(double oleDate)
{
    constexpr double kMin = -657434.0; // 100-01-01
    constexpr double kEnd = 2958466.0; // 10000-01-01
    // Non-finite values are rejected first, before the range test; the upper bound is exclusive.
    if (!std::isfinite(oleDate) || oleDate < kMin || oleDate >= kEnd)
        return std::nullopt;
    return db::PartsFromOleDate(oleDate);
}

std::optional<double> VariantToOleDate(const db::Variant& value)
{
    switch (value.type()) {
    case db::Variant::Type::Date:
    case db::Variant::Type::Double:
    case db::Variant::Type::Integer:
    case db::Variant::Type::Bool:
        return value.ToOleDate();
    case db::Variant::Type::Text:
        // A date text is given to db::ParseOleDate, and its result is returned as it is.
        return db::ParseOleDate(value.ToString());
    case db::Variant::Type::Null:
        break;
    }
    return std::nullopt;
}

std::string FormatOleDate(std::optional<double> oleDate)
{
    // No value, or a value outside the range that OleDateParts accepts, gives an empty text.
    if (!oleDate)
        return {};
    auto p = OleDateParts(*oleDate);
    if (!p)
        return {};
    // Every part is zero-padded, so the text always has the same shape.
    return base::FormatPadded(p->year, 4) + "/" + base::FormatPadded(p->month, 2) + "/" + base::FormatPadded(p->day, 2) +
           " " + base::FormatPadded(p->hour, 2) + ":" + base::FormatPadded(p->minute, 2);
}

} // namespace reports

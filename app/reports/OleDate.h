#pragma once
#include "platform/db/Variant.h"

#include <optional>
#include <string>

// Dates as the report header reads them: an OLE date that may be invalid.

namespace reports {

// The parts of an OLE date; nothing outside the years 100 to 9999 or for a
// value that is not a number.
std::optional<db::DateParts> OleDateParts(double oleDate);

// A column value read as a date: a date or a number is used as it is, a date
// text is parsed; anything else, Null included, gives nothing.
std::optional<double> VariantToOleDate(const db::Variant& value);

// "%Y/%m/%d %H:%M"; empty for an invalid date.
std::string FormatOleDate(std::optional<double> oleDate);

} // namespace reports

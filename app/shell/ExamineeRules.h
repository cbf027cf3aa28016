#pragma once
#include "platform/db/Variant.h"

#include <string>
#include <string_view>

// Rules and formats of the examinee register, free of widgets.

// Height class code of a height in whole centimetres: "ZP", "QP", "BZ", "QS" or "ZS".
std::string ClassifyHeightCode(int height, bool male);

// The standard-weight word (a string-table text) of a height and a weight in whole units.
std::string ClassifyStandardWeight(int height, int weight, bool male);

// A typed number read as the editor reads it: leading blanks and a sign, then
// digits up to the first other character; no digits give 0. Out-of-range
// values stop at the int limits.
int ReadLeadingInt(std::string_view text);

// A column value read as a date, shown as "2024/01/31" with `separator` "/";
// empty for Null or a value that is no valid date. Shown dates are rounded to
// the nearest second first, so a stored 10:59:59.6 is 11:00:00.
std::string FormatDateValue(const db::Variant& value, char separator);
// The time of day of a date value, "10:05:30"; empty as above.
std::string FormatTimeValue(const db::Variant& value);

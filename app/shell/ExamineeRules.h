#pragma once
#include "platform/db/Variant.h"

#include <functional>
#include <string>
#include <string_view>

namespace db {
class Recordset;
}

// Rules and formats of the examinee register, and how its editors write a
// row, free of widgets.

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

// Writes one row of a register table ("GroupList", "Examer") through its
// recordset, as the editors save: a new row when `id` is 0, else the row
// whose `idColumn` is `id`; `put` sets the columns. A new row's identity goes
// into `id`. False when the database or the table cannot be opened, or when
// the write fails (shown; a new row then leaves `id` 0), so the editor stays
// open with what was typed instead of showing a change that was never stored.
bool SaveRegisterRow(const std::string& table, const std::string& idColumn, int& id,
                     const std::function<void(db::Recordset&)>& put);

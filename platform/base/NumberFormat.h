#pragma once
#include <string>

namespace base {

// Number texts for pages and labels. The decimal separator is always ".",
// whatever locale the process runs in (Qt sets the C library's locale from
// the environment, so the printf family is not used for numbers).

// As "%.*f": fixed notation with the given count of decimals.
std::string FormatFixed(double value, int decimals);

// As "%.15g": up to `digits` significant digits, no trailing zeros
// (a stored 1.1019999999999999 gives "1.102", 70.0 gives "70").
std::string FormatSignificant(double value, int digits = 15);

// As "%d".
std::string FormatInt(long long value);

// As "%0*d": zero-padded to at least `width` digits ("%02d" is width 2).
std::string FormatPadded(long long value, int width);

} // namespace base

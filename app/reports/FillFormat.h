#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace reports {

// Fills the places of a fixed page pattern in order with ready-made texts.
// A place is a printf-style conversion ("%s", "%d", "%c", "%.3lf", "%0.2f");
// "%%" prints one percent sign. The patterns are the program's own constants
// and numbers are formatted by the caller (platform/base/NumberFormat.h), so
// the result never depends on the locale. Arguments are inserted as they are,
// never scanned again; missing arguments fill with nothing.
std::string FillFormat(std::string_view pattern, std::initializer_list<std::string_view> args);

} // namespace reports

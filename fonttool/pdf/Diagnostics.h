#pragma once
#include <iosfwd>
#include <string_view>

namespace corvelle {

// One line for the standard error stream, written where a step of the
// library falls back after an error.
void WriteDiagnostic(std::string_view line);

// Where diagnostic lines go (the standard error stream unless changed);
// nullptr drops them.
void SetDiagnosticStream(std::ostream* stream);

} // namespace corvelle

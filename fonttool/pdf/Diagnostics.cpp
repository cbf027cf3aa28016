/*
 * Writes each diagnostic line, newline-ended and flushed at once, to a settable stream that starts
 * as standard error.
 */
#include "fonttool/pdf/Diagnostics.h"

#include <iostream>

namespace corvelle {

namespace {
std::ostream* g_stream = &std::cerr;
}

void WriteDiagnostic(std::string_view line)
{
    if (g_stream) {
        *g_stream << line << '\n';
        g_stream->flush();
    }
}

void SetDiagnosticStream(std::ostream* stream)
{
    g_stream = stream;
}

} // namespace corvelle

// Fuzz target: the whole run on one file: load, replace the fonts, save. A
// file it rewrote must load again and have no font left to replace.
#include "fonttool/pdf/Diagnostics.h"
#include "fonttool/pdf/ProcessPdf.h"
#include "fonttool/pdf/StreamCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvelle::SetDiagnosticStream(nullptr);
    corvelle::SetMaxInflatedBytes(std::size_t{16} << 20);
    std::string buffer(reinterpret_cast<const char*>(data), size);
    if (corvelle::ProcessPdf(buffer) != 0)
        return 0;
    std::string again = buffer;
    const int second = corvelle::ProcessPdf(again);
    if (second == 0 || second == 2)
        std::abort();
    return 0;
}

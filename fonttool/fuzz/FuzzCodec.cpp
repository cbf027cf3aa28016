// Fuzz target: the stream codec. The first byte picks the decode parameters,
// the rest is the stream data; new data must decode back to itself.
#include "fonttool/pdf/Diagnostics.h"
#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/Pdf.h"
#include "fonttool/pdf/StreamCodec.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using corvelle::PDF;

namespace {

// The texts are fixed, so a parse failure here stops the run.
PDF::Item Parsed(const std::string& text)
{
    corvelle::Input in(text);
    PDF::Item item;
    if (!item.Parse(PDF::Type::dictionary, in))
        std::abort();
    return item;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvelle::SetDiagnosticStream(nullptr);
    // Sets the inflation limit to 16 MiB (16 << 20).
    corvelle::SetMaxInflatedBytes(std::size_t{16} << 20);
    if (size == 0)
        return 0;
    // Bit 0 adds the predictor parameters, and the remaining bits give the columns; for example
    // 0x07 gives Predictor 12 with Columns 3.
    const unsigned selector = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::string entries = "/Filter/FlateDecode";
    if (selector & 1)
        entries += "/DecodeParms<</Predictor 12/Columns " + std::to_string(selector >> 1) + ">>";
    PDF::Item stream = Parsed(entries + ">>");
    stream.type = PDF::Type::stream;
    stream.text = bytes;
    try {
        // Arbitrary data may throw LogicError, which is accepted; only other failures count.
        stream.DecodeStream();
    } catch (const PDF::LogicError&) {
    }

    PDF::Item plain = Parsed("/Filter/FlateDecode/Length 0>>");
    plain.type = PDF::Type::stream;
    try {
        // A LogicError is accepted only for empty data. Any other data must decode back to exactly
        // the bytes that were stored, or the run aborts.
        plain.SetStreamData(bytes);
    } catch (const PDF::LogicError&) {
        if (!bytes.empty())
            std::abort();
        return 0;
    }
    if (plain.DecodeStream() != bytes)
        std::abort();
    return 0;
}

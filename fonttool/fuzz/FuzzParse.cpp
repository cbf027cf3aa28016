// Fuzz target: the tokenizer and parser over any text, in every parse mode,
// and the string codecs on what it finds.
#include "fonttool/pdf/Diagnostics.h"
#include "fonttool/pdf/Input.h"
#include "fonttool/pdf/Pdf.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using corvelle::PDF;

namespace {

// Descends through items and dictionary values, aborting when the depth passes kMaxNesting + 2,
// which catches any parse that builds a tree deeper than the nesting limit allows. Each string or
// binary value must come back byte for byte after being set into a fresh item of its type and read
// again.
void Walk(const PDF::Item& item, int depth)
{
    if (depth > corvelle::kMaxNesting + 2)
        std::abort();
    if (item.type == PDF::Type::string) {
        const std::string bytes = item.GetString();
        PDF::Item copy;
        copy.Load(PDF::Type::string, "()");
        copy.SetString(bytes);
        if (copy.GetString() != bytes)
            std::abort();
    } else if (item.type == PDF::Type::binary) {
        const std::string bytes = item.GetBinary();
        PDF::Item copy;
        copy.Load(PDF::Type::binary, "<>");
        copy.SetBinary(bytes);
        if (copy.GetBinary() != bytes)
            std::abort();
    }
    for (const PDF::Item& child : item.items)
        Walk(child, depth + 1);
    for (const auto& entry : item.dict)
        Walk(entry.second, depth + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    corvelle::SetDiagnosticStream(nullptr);
    const std::string text(reinterpret_cast<const char*>(data), size);

    // Each mode parses the same text from a new Input and is walked and written with no exception
    // caught, so a throw from any of these steps reaches the fuzzer.
    for (const PDF::Type mode : {PDF::Type::fullload, PDF::Type::array, PDF::Type::dictionary}) {
        corvelle::Input in(text);
        PDF::Item item;
        item.Parse(mode, in);
        Walk(item, 0);
        std::string out;
        item.Write(out, 0);
    }

    PDF pdf;
    // Object 1 is parsed with parsingObjects off, then on; a LogicError from parsing or writing is
    // allowed, and Reset clears the object before the next pass.
    for (const bool parsingObjects : {false, true}) {
        pdf.parsingObjects = parsingObjects;
        corvelle::Input in(text);
        const auto object = pdf.GetObject(1);
        try {
            object->Parse(PDF::Type::objectreading, in);
        } catch (const PDF::LogicError&) {
        }
        std::string out;
        try {
            object->Write(out, 0);
        } catch (const PDF::LogicError&) {
        }
        object->Reset();
    }

    corvelle::Input in(text);
    // Only a SyntaxError is expected from reading an integer here; any other exception reaches the
    // fuzzer.
    try {
        corvelle::ReadInteger(in);
    } catch (const PDF::SyntaxError&) {
    }
    return 0;
}

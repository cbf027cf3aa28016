/*
 * File helpers for the tests: binary reading and writing, a zlib inflate that checks the library's
 * output without using the library, and a loader that returns the first page's decoded content.
 */
#include "tests/fonttool/TestSupport.h"

#include "fonttool/pdf/PageTree.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fonttool_test {

std::string ReadFile(const std::filesystem::path& path)
{
    // A file that cannot be opened reads as an empty string; nothing is thrown.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void WriteFile(const std::filesystem::path& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

std::string Inflate(std::string_view data)
{
    z_stream z{};
    inflateInit(&z);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    std::string out;
    char chunk[4096];
    int result = Z_OK;
    // Each pass fills a 4096-byte chunk and appends what inflate wrote. Any result other than Z_OK
    // ends the loop, and only Z_STREAM_END counts as success, so cut or bad data throws after
    // inflateEnd has freed the state.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - z.avail_out);
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        throw std::runtime_error("inflate");
    return out;
}

std::string FirstPageContent(const std::string& pdfBytes)
{
    PDF pdf;
    if (!LoadPdf(pdf, pdfBytes))
        throw std::runtime_error("the saved document does not load");
    const auto pages = corvelle::GetAllPages(pdf);
    if (pages.empty())
        throw std::runtime_error("no page");
    // "First" is the first page in GetAllPages order, and its /Contents must resolve to one
    // stream.
    return pages.front()->AsObject().Get("/Contents").Resolve().DecodeStream();
}

} // namespace fonttool_test

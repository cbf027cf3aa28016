/*
 * Flate-decodes and encodes stream items, bounding how large inflated data may grow. Inflate fills
 * a fixed chunk at a time and gives up once the output would pass its limit. DecodeStreamWithin
 * inflates to the smaller of the caller's budget and the global limit, returning nothing when only
 * the budget was exceeded and throwing when the global limit was. It then undoes a PNG Up
 * predictor if /DecodeParms asks for one. SetStreamData deflates at level 9, then rewrites /Length
 * and drops /DecodeParms.
 */
#include "fonttool/pdf/Pdf.h"
#include "fonttool/pdf/StreamCodec.h"
#include "platform/base/NumberFormat.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

namespace corvelle {

namespace {

// Defaults to 64 MiB; it is atomic, so SetMaxInflatedBytes and readers may run on different
// threads.
std::atomic<std::size_t> g_maxInflated{std::size_t{64} << 20};

// zlib counts bytes in 32 bits.
constexpr std::size_t kMaxZlibBytes = std::numeric_limits<uInt>::max();

// Output goes through a fixed buffer and is appended, so that no large
// buffer is zero-filled before zlib writes it.
constexpr std::size_t kChunk = 64 * 1024;

// The inflated data, or nothing when it would exceed `limit` bytes.
std::optional<std::string> Inflate(const std::string& input, std::size_t limit)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw PDF::LogicError("Failure zlib initialize");
    // inflateInit has already run, so the stream must be ended before throwing.
    if (input.size() > kMaxZlibBytes) {
        inflateEnd(&z);
        throw PDF::LogicError("Failure zlib inflate");
    }
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    z.avail_in = static_cast<uInt>(input.size());

    std::string output;
    // Reserves a guess of four times the input, never beyond the limit.
    output.reserve(std::min(input.size() * 4, limit));
    unsigned char chunk[kChunk];
    int result = Z_OK;
    bool over = false;
    while (result == Z_OK) {
        z.next_out = chunk;
        z.avail_out = static_cast<uInt>(kChunk);
        result = inflate(&z, Z_NO_FLUSH);
        const std::size_t produced = kChunk - z.avail_out;
        // Written as the room left rather than a sum so nothing can overflow; output never exceeds
        // `limit`, so the subtraction cannot wrap.
        if (produced > limit - output.size()) {
            over = true;
            break;
        }
        output.append(reinterpret_cast<const char*>(chunk), produced);
    }
    inflateEnd(&z);
    if (over)
        return std::nullopt;
    // Truncated or corrupt data leaves the loop with a result other than Z_STREAM_END and throws,
    // unless the size check stopped the loop first.
    if (result != Z_STREAM_END)
        throw PDF::LogicError("Failure zlib inflate");
    return output;
}

// Undoes the PNG "Up" predictor row by row, in place.
void UndoUpPredictor(std::string& data, std::size_t columns)
{
    std::size_t in = 0;
    std::size_t out = 0;
    // Each row is one tag byte followed by `columns` data bytes, so with 4 columns a 10-byte input
    // holds two rows. `out` falls one byte further behind `in` per row, so writing in place never
    // overwrites bytes not yet read.
    const std::size_t rowBytes = columns + 1;
    while (in < data.size()) {
        if (data.size() - in < rowBytes)
            throw PDF::LogicError(static_cast<unsigned char>(data[in]) == 2
                                      ? "Stream end in line for zlib inflate"
                                      : "Unsupported predictor-type in line for zlib inflate");
        if (static_cast<unsigned char>(data[in]) != 2)
            throw PDF::LogicError("Unsupported predictor-type in line for zlib inflate");
        ++in;
        for (std::size_t col = 0; col < columns; ++col, ++in, ++out) {
            // The first row has no row above and adds 0; later rows add the already decoded byte
            // `columns` positions back.
            const auto up = out >= columns ? static_cast<unsigned char>(data[out - columns]) : 0u;
            data[out] = static_cast<char>((static_cast<unsigned char>(data[in]) + up) & 0xFFu);
        }
    }
    data.resize(out);
}

} // namespace

std::size_t MaxInflatedBytes()
{
    return g_maxInflated.load();
}

void SetMaxInflatedBytes(std::size_t bytes)
{
    g_maxInflated.store(bytes);
}

std::uint64_t ObjectDataBudget(std::uint64_t fileBytes)
{
    // Four times the file size, but never less than 256 KiB.
    return std::max<std::uint64_t>(fileBytes * 4, std::uint64_t{256} << 10);
}

std::uint64_t ContentBudget(std::uint64_t fileBytes)
{
    // Sixty-four times the file size, but never less than the global inflate limit.
    return std::max<std::uint64_t>(fileBytes * 64, g_maxInflated.load());
}

std::string PDF::Item::DecodeStream() const
{
    // A maximal budget is never below the limit, so the nothing case cannot arise and a too-large
    // stream throws instead.
    return *DecodeStreamWithin(std::numeric_limits<std::uint64_t>::max());
}

std::optional<std::string> PDF::Item::DecodeStreamWithin(std::uint64_t budget) const
{
    if (type != Type::stream)
        throw LogicError("Not stream");
    // Get throws when /Filter is missing, and AsName throws unless it is exactly the single name
    // /FlateDecode; a filter array is rejected.
    Get("/Filter").AsName("/FlateDecode");
    const std::size_t limit = g_maxInflated.load();
    // With a budget of 1000 and the default limit, inflation stops at 1000 bytes and a larger
    // result comes back as nothing.
    std::optional<std::string> output = Inflate(text, budget < limit ? static_cast<std::size_t>(budget) : limit);
    if (!output) {
        if (budget < limit)
            return output;
        throw LogicError("Failure zlib inflate");
    }

    if (Has("/DecodeParms")) {
        const Item& parms = Get("/DecodeParms");
        const std::int32_t columns = parms.Get("/Columns").AsInteger();
        const std::int32_t predictor = parms.Get("/Predictor").AsInteger();
        // Only predictor 12, the PNG Up filter on every row, is handled.
        if (predictor != 12)
            throw LogicError("Unsupported predictor for zlib inflate");
        // Rows are read as one byte per column: that holds only for one
        // colour of 8 bits.
        if ((parms.Has("/Colors") && parms.Get("/Colors").AsInteger() != 1) ||
            (parms.Has("/BitsPerComponent") && parms.Get("/BitsPerComponent").AsInteger() != 8))
            throw LogicError("Unsupported predictor for zlib inflate");
        if (columns < 1)
            throw LogicError("Columns too small for zlib inflate");
        UndoUpPredictor(*output, static_cast<std::size_t>(columns));
    }
    return output;
}

void PDF::Item::SetStreamData(std::string_view bytes)
{
    if (type != Type::stream)
        throw LogicError("Not stream");
    if (bytes.size() > kMaxZlibBytes)
        throw LogicError("Failure zlib deflate");
    z_stream z{};
    if (deflateInit(&z, 9) != Z_OK)
        throw LogicError("Failure zlib initialize");

    // The old data is kept so that a failed deflate can restore it.
    std::string old = std::move(text);
    std::string output;
    output.reserve(bytes.size() / 2 + 64);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    // Empty data gives no stream: the first round has nothing to work on.
    int result = bytes.empty() ? Z_BUF_ERROR : Z_OK;
    unsigned char chunk[kChunk];
    while (result == Z_OK) {
        z.next_out = chunk;
        z.avail_out = static_cast<uInt>(kChunk);
        // With Z_FINISH, Z_OK means the chunk filled and more output is pending, so the loop runs
        // until Z_STREAM_END or an error.
        result = deflate(&z, Z_FINISH);
        output.append(reinterpret_cast<const char*>(chunk), kChunk - z.avail_out);
    }
    deflateEnd(&z);
    if (result != Z_STREAM_END) {
        text = std::move(old);
        throw LogicError("Failure zlib deflate");
    }
    text = std::move(output);

    auto length = dict.find("/Length");
    // A missing /Length, or one that is not a direct integer such as a reference, is replaced by a
    // direct integer entry.
    if (length == dict.end() || length->second.type != Type::integer) {
        Item direct(owner);
        direct.type = Type::integer;
        length = dict.insert_or_assign(std::string("/Length"), std::move(direct)).first;
    }
    // /Length becomes the size of the compressed bytes now held in `text`.
    length->second.text = base::FormatInt(static_cast<long long>(text.size()));
    // The new data carries no predictor.
    dict.erase("/DecodeParms");
}

} // namespace corvelle

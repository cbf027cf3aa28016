/*
 * Tests how a PDF stream item decodes and re-encodes Flate data, including the PNG Up predictor
 * and the errors decoding throws. Each item is built by parsing dictionary entries and then
 * retyping the result as a stream whose text is the still-encoded data. Tests compare
 * DecodeStream's result, or the LogicError message it throws, with expected text. The cap test
 * changes the process-wide inflate limit and restores it afterwards.
 */
#include "fonttool/pdf/StreamCodec.h"
#include "tests/fonttool/PdfFixtures.h"
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

namespace fonttool_test {
namespace {

// A stream item with the given dictionary entries and raw data.
PDF::Item Stream(const std::string& entries, std::string data, PDF* owner = nullptr)
{
    // Dictionary parsing is given the entries followed by ">>", so callers pass only the entries,
    // as in "/Filter/FlateDecode".
    const std::string text = entries + ">>";
    corvelle::Input in(text);
    PDF::Item item(owner);
    if (!item.Parse(PDF::Type::dictionary, in))
        throw std::runtime_error("bad entries: " + entries);
    // The type is set after parsing, so the item keeps the parsed dictionary but counts as a
    // stream whose text is the raw, encoded data.
    item.type = PDF::Type::stream;
    item.text = std::move(data);
    return item;
}

// Returns the LogicError message, or "(decoded)" when decoding succeeds, so that tables of cases
// can compare one string; exceptions of other types pass through.
std::string DecodeError(const PDF::Item& stream)
{
    try {
        stream.DecodeStream();
    } catch (const PDF::LogicError& e) {
        return e.what();
    }
    return "(decoded)";
}

// The stream starts with an indirect /Length and an Up predictor. After SetStreamData, /Length is
// a direct integer equal to the encoded size, /DecodeParms is gone and /Filter stays the single
// name.
TEST(FonttoolStreamCodec, RoundTripSetsTheLengthAndDropsThePredictor)
{
    PDF pdf;
    PDF::Item stream = Stream("/Filter/FlateDecode/Length 9 0 R/DecodeParms<</Predictor 12/Columns 4>>", "", &pdf);
    const std::string text = "BT /F1 12 Tf (Hello) Tj ET\n";
    stream.SetStreamData(text);
    EXPECT_EQ(stream.Get("/Length").type, PDF::Type::integer);
    EXPECT_EQ(stream.Get("/Length").text, std::to_string(stream.text.size()));
    EXPECT_FALSE(stream.Has("/DecodeParms"));
    EXPECT_EQ(Written(stream.Get("/Filter")), "/FlateDecode");
    EXPECT_EQ(stream.DecodeStream(), text);
    // Inflate from TestSupport decodes without the library, so this checks that the stored bytes
    // are plain zlib data and not only that DecodeStream undoes SetStreamData.
    EXPECT_EQ(Inflate(stream.text), text);
}

TEST(FonttoolStreamCodec, HighlyCompressedStreamDecodesWhole)
{
    const std::string text(200000, 'a');
    const PDF::Item stream = Stream("/Filter/FlateDecode", fixtures::Deflate(text));
    // This guards that the input really shrinks more than a hundred to one (200000 bytes into
    // fewer than 2000), so the decoded output is far larger than its source.
    ASSERT_LT(stream.text.size() * 100, text.size());
    EXPECT_EQ(stream.DecodeStream(), text);
}

TEST(FonttoolStreamCodec, DecodeFailures)
{
    const std::string flate = fixtures::Deflate("abc");
    // This is a sound stream retyped as a dictionary, so the type check is the only one that can
    // fail.
    PDF::Item notStream = Stream("/Filter/FlateDecode", flate);
    notStream.type = PDF::Type::dictionary;
    const struct {
        const char* what;
        PDF::Item stream;
        const char* message;
    } cases[] = {
        {"not a stream", notStream, "Not stream"},
        {"no filter", Stream("", flate), "Not found in dictionary."},
        {"filter array", Stream("/Filter[/FlateDecode]", flate), "AsName() failure."},
        {"other filter", Stream("/Filter/LZWDecode", flate), "AsName() failure."},
        {"empty data", Stream("/Filter/FlateDecode", ""), "Failure zlib inflate"},
        {"truncated data", Stream("/Filter/FlateDecode", flate.substr(0, flate.size() - 3)), "Failure zlib inflate"},
        {"parameters not a dictionary", Stream("/Filter/FlateDecode/DecodeParms 3", flate), "Not PDF::Type dictionary."},
    };
    // The messages show the order of the checks: stream type, then a /Filter entry, then /Filter
    // as a name, then inflating, then the parameters. An array and a name other than /FlateDecode
    // both fail as AsName(). "truncated data" drops the last three bytes, so inflate never reaches
    // the stream end.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeError(c.stream), c.message) << c.what;
}

TEST(FonttoolStreamCodec, UpPredictor)
{
    // These are two rows of four columns, each led by filter byte 2. The first row adds zeros from
    // above and gives 00 00 00 01; the second adds that row and gives 00 00 00 02.
    const std::string rows("\x02\x00\x00\x00\x01\x02\x00\x00\x00\x01", 10);
    EXPECT_EQ(Stream("/Filter/FlateDecode/DecodeParms<</Predictor 12/Columns 4>>", fixtures::Deflate(rows))
                  .DecodeStream(),
              std::string("\x00\x00\x00\x01\x00\x00\x00\x02", 8));

    const struct {
        const char* parms;
        std::string rows;
        const char* message;
    } cases[] = {
        {"<</Columns 4>>", rows, "Not found in dictionary."},
        {"<</Predictor 12>>", rows, "Not found in dictionary."},
        {"<</Predictor 10/Columns 0>>", rows, "Unsupported predictor for zlib inflate"},
        {"<</Predictor 12/Columns 0>>", rows, "Columns too small for zlib inflate"},
        {"<</Predictor 12/Columns 4/Colors 3>>", rows, "Unsupported predictor for zlib inflate"},
        {"<</Predictor 12/Columns 4/BitsPerComponent 16>>", rows, "Unsupported predictor for zlib inflate"},
        {"<</Predictor 12/Columns 4>>", std::string("\x00\x00\x00\x00\x01", 5), "Unsupported predictor-type in line for zlib inflate"},
        {"<</Predictor 12/Columns 4>>", rows.substr(0, 8), "Stream end in line for zlib inflate"},
        {"<</Predictor 12/Columns 2000000000>>", rows, "Stream end in line for zlib inflate"},
    };
    // Both /Predictor and /Columns are required. Predictor 10 is refused before the zero column
    // count is looked at, while with 12 the count itself fails. A row led by byte 0, a row cut
    // short (five bytes and then three) and a row wider than all the data each fail.
    for (const auto& c : cases)
        EXPECT_EQ(DecodeError(Stream(std::string("/Filter/FlateDecode/DecodeParms") + c.parms, fixtures::Deflate(c.rows))),
                  c.message)
            << c.parms;
    // Colors 1 and BitsPerComponent 8 given explicitly are accepted, and the ten predicted bytes
    // decode to eight.
    EXPECT_EQ(Stream("/Filter/FlateDecode/DecodeParms<</Predictor 12/Columns 4/Colors 1/BitsPerComponent 8>>",
                     fixtures::Deflate(rows))
                  .DecodeStream()
                  .size(),
              8u);
}

// Sums are taken per column, modulo 256. Row 2 gives 05+03=08, 00+ff=ff, 01+01=02. Row 3 gives
// 08+fe=106, which wraps to 06, ff+01, which wraps to 00, and 00+10=10.
TEST(FonttoolStreamCodec, UpPredictorAddsTheRowAboveInEveryColumn)
{
    // Every column of every row is nonzero, the first ones too, and some sums
    // wrap past 255.
    const std::string rows("\x02\x05\x00\x00\x01"
                           "\x02\x03\xff\x00\x01"
                           "\x02\xfe\x01\x10\x00",
                           15);
    EXPECT_EQ(Stream("/Filter/FlateDecode/DecodeParms<</Predictor 12/Columns 4>>", fixtures::Deflate(rows))
                  .DecodeStream(),
              std::string("\x05\x00\x00\x01"
                          "\x08\xff\x00\x02"
                          "\x06\x00\x10\x02",
                          12));

    // A cross-reference table's rows, as a writer predicts them.
    std::string table;
    // The table has 280 bytes, or forty rows of seven columns. The formula shifts each row, so
    // every column differs from the one above. PredictUp turns it into filtered rows that decoding
    // must turn back into the table.
    for (unsigned i = 0; i < 7 * 40; ++i)
        table += static_cast<char>((i * 37 + i / 7 * 11 + 1) & 0xFF);
    EXPECT_EQ(Stream("/Filter/FlateDecode/DecodeParms<</Predictor 12/Columns 7>>",
                     fixtures::Deflate(fixtures::PredictUp(table, 7)))
                  .DecodeStream(),
              table);
}

// Encoding empty data throws here. The test checks that neither the text nor /Length changes, so
// the new data must not be stored before encoding succeeds.
TEST(FonttoolStreamCodec, EmptyNewDataFailsAndKeepsTheOldData)
{
    PDF::Item stream = Stream("/Filter/FlateDecode/Length 3", "old");
    try {
        stream.SetStreamData("");
        FAIL();
    } catch (const PDF::LogicError& e) {
        EXPECT_STREQ(e.what(), "Failure zlib deflate");
    }
    EXPECT_EQ(stream.text, "old");
    EXPECT_EQ(stream.Get("/Length").text, "3");
}

TEST(FonttoolStreamCodec, InflatedBytesAreCapped)
{
    // The limit is process-wide, so it is saved and restored to leave other tests their limit.
    const std::size_t saved = corvelle::MaxInflatedBytes();
    corvelle::SetMaxInflatedBytes(100000);
    // One byte over the cap fails with the same message as corrupt data, while exactly 100000
    // bytes decodes, so the limit includes its own value.
    const PDF::Item bomb = Stream("/Filter/FlateDecode", fixtures::Deflate(std::string(100001, 'z')));
    const PDF::Item fits = Stream("/Filter/FlateDecode", fixtures::Deflate(std::string(100000, 'z')));
    EXPECT_EQ(DecodeError(bomb), "Failure zlib inflate");
    EXPECT_EQ(fits.DecodeStream().size(), 100000u);
    corvelle::SetMaxInflatedBytes(saved);
}

} // namespace
} // namespace fonttool_test

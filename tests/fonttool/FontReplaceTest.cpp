/*
 * Tests the font replacement that ProcessPdf runs on fixture files. A Type1 MS-Gothic font whose
 * /ToUnicode map is a flate-compressed CMap is replaced by a Type0 font over a CIDFontType0
 * descendant, and its text strings are rewritten with two bytes per code. A results table shows
 * which fonts and page shapes give results other than 0. MapOf loads a fixture and calls
 * ExamineFont directly, to check how the code map is built from the first range of the CMap.
 * Diagnostics objects collect what each run logs, and the last test lowers the global inflation
 * limit and sets it back afterwards.
 */
#include "fonttool/pdf/FontReplace.h"
#include "fonttool/pdf/PageTree.h"
#include "fonttool/pdf/ProcessPdf.h"
#include "fonttool/pdf/StreamCodec.h"
#include "tests/fonttool/PdfFixtures.h"
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

namespace fonttool_test {
namespace {

using corvelle::CodeMap;

// Draws the two codes A and B with /F1; the expected rewrite turns each into a zero byte followed
// by the code.
const char* const kPage = "BT /F1 12 Tf 72 720 Td (AB) Tj ET\n";

// One-character strings that walk printable ASCII: entry i is 0x20 + ((first + i) % 0x5F), so 95
// entries from 0 cover space to tilde and a 96th wraps back to space.
std::vector<std::string> Ascii(unsigned first, unsigned count)
{
    std::vector<std::string> texts;
    for (unsigned i = 0; i < count; ++i)
        texts.emplace_back(1, static_cast<char>(0x20 + ((first + i) % 0x5F)));
    return texts;
}

TEST(FonttoolFontReplace, ReplacesTheFontAndReencodesTheText)
{
    std::string buffer = fixtures::OnePage(kPage).Classic();
    Diagnostics quiet;
    ASSERT_EQ(corvelle::ProcessPdf(buffer), 0);

    // Each byte of (AB) becomes the octal escape \000 plus the byte, matching the two-byte text
    // the map gives each code.
    EXPECT_EQ(FirstPageContent(buffer), "BT /F1 12 Tf 72 720 Td (\\000A\\000B) Tj ET\n");
    EXPECT_EQ(buffer.find("/Type1"), std::string::npos);
    EXPECT_EQ(buffer.find("/ToUnicode"), std::string::npos);
    EXPECT_EQ(buffer.find("/FontFile"), std::string::npos);

    // Objects 4 (old font) and 7 (its map) are gone; the three new objects
    // came after 8 and now follow the renumbered rest.
    std::string widths;
    // In the W array below, 1[...] gives CIDs 1 to 95 one width each, while 231 325 500 and 326
    // 389 500 give the width 500 to a whole run of CIDs.
    for (int i = 0; i < 95; ++i)
        widths += i ? " 500" : "500";
    EXPECT_NE(buffer.find("4 0 obj\r\n<</Font<</F1 7 0 R>>"), std::string::npos);
    EXPECT_NE(buffer.find("7 0 obj\r\n<</BaseFont/MS-Gothic-UniJIS-UTF16-H/DescendantFonts[8 0 R]"
                          "/Encoding/UniJIS-UTF16-H/Subtype/Type0/Type/Font>>\r\nendobj"),
              std::string::npos);
    EXPECT_NE(buffer.find("8 0 obj\r\n<</BaseFont/MS-Gothic/CIDSystemInfo<</Ordering(Japan1)/Registry(Adobe)"
                          "/Supplement 2>>/FontDescriptor 9 0 R/Subtype/CIDFontType0/Type/Font/W[1[" +
                          widths + "]231 325 500 631[500]326 389 500]>>\r\nendobj"),
              std::string::npos);
    EXPECT_NE(buffer.find("9 0 obj\r\n<</Ascent 800/CapHeight 800/Descent -200/Flags 6/FontBBox[0 -200 1000 900]"
                          "/FontName/MS-Gothic/ItalicAngle 0/StemV 60/Type/FontDescriptor>>"),
              std::string::npos);
    EXPECT_NE(buffer.find("<</Creator(Tolvaro)/Producer(Corvelle)>>"), std::string::npos);
    // /Size 10 counts objects 0 through 9, so nothing is numbered past the new descriptor.
    EXPECT_NE(buffer.find("/Size 10"), std::string::npos);

    // The second run finds nothing to do.
    EXPECT_EQ(corvelle::ProcessPdf(buffer), 1);
}

// A range from <20> to <7E> with only 94 strings.
std::string OneShort()
{
    // Builds a proper 94-string map, whose range ends at <7D>, then widens the range to <7E>; the
    // 9 replaced characters are exactly <20> <7D>.
    std::string text = fixtures::ToUnicodeCMap(0x20, Ascii(0, 94));
    return text.replace(text.find("<20> <7D>"), 9, "<20> <7E>");
}

TEST(FonttoolFontReplace, ResultsOfTheRun)
{
    // with swaps one object of the one-page fixture; cmap swaps object 7, the font's /ToUnicode
    // stream, for a compressed CMap.
    auto with = [](int number, const std::string& body) {
        fixtures::PdfBuilder b = fixtures::OnePage(kPage);
        b.Object(number, body);
        return b;
    };
    auto cmap = [](const std::string& text) {
        fixtures::PdfBuilder b = fixtures::OnePage(kPage);
        b.Stream(7, "/Filter/FlateDecode", fixtures::Deflate(text));
        return b;
    };
    fixtures::PdfBuilder noInfo = fixtures::OnePage(kPage);
    noInfo.trailer.clear();
    fixtures::PdfBuilder plainToUnicode = fixtures::OnePage(kPage);
    plainToUnicode.Stream(7, "", fixtures::ToUnicodeCMap(0x20, Ascii(0, 95)));

    // Result 0 means converted and 1 that no font qualified. 3 is a qualifying font in a shape the
    // run refuses, including text with a code its map lacks. A 96-string map that reaches 0x7F
    // still qualifies.
    const struct {
        const char* what;
        std::string file;
        int result;
    } cases[] = {
        {"qualifying font", fixtures::OnePage(kPage).Classic(), 0},
        {"another base font", with(4, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica/ToUnicode 7 0 R>>").Classic(), 1},
        {"TrueType kind", with(4, "<</Type/Font/Subtype/TrueType/BaseFont/MS-Gothic/ToUnicode 7 0 R>>").Classic(), 1},
        {"no ToUnicode", with(4, "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic>>").Classic(), 1},
        {"ToUnicode without filter", plainToUnicode.Classic(), 1},
        {"map one string short", cmap(OneShort()).Classic(), 1},
        {"map up to 7F", cmap(fixtures::ToUnicodeCMap(0x20, Ascii(0, 96))).Classic(), 0},
        {"resources direct",
         with(3, "<</Type/Page/Parent 2 0 R/Resources<</Font<</F1 4 0 R>>>>/Contents 6 0 R>>").Classic(), 3},
        {"font entry direct", with(5, "<</Font<</F1<</Type/Font>>>>>>").Classic(), 3},
        {"contents array", with(3, "<</Type/Page/Parent 2 0 R/Resources 5 0 R/Contents[6 0 R]>>").Classic(), 3},
        {"no /Info", noInfo.Classic(), 3},
        {"code without map entry", fixtures::OnePage("BT /F1 12 Tf (A\x01) Tj ET").Classic(), 3},
    };
    for (const auto& c : cases) {
        // Copied, because ProcessPdf rewrites its argument in place.
        std::string buffer = c.file;
        Diagnostics quiet;
        EXPECT_EQ(corvelle::ProcessPdf(buffer), c.result) << c.what;
    }
}

// Puts the CMap into object 7 of the one-page fixture and examines object 4, the font that names
// it; a fixture that fails to load throws.
CodeMap MapOf(const std::string& cmap)
{
    fixtures::PdfBuilder b = fixtures::OnePage(kPage);
    b.Stream(7, "/Filter/FlateDecode", fixtures::Deflate(cmap));
    PDF pdf;
    if (!LoadPdf(pdf, b.Classic()))
        throw std::runtime_error("does not load");
    return corvelle::ExamineFont(*pdf.GetObject(4));
}

TEST(FonttoolFontReplace, CodeMapFromTheFirstRange)
{
    // 95 strings from 0x20 fill codes 0x20 to 0x7E, each text two bytes with a zero high byte, and
    // leave 0x7F absent.
    const CodeMap ascii = MapOf(fixtures::ToUnicodeCMap(0x20, Ascii(0, 95)));
    EXPECT_EQ(ascii.present.count(), 95u);
    EXPECT_EQ(ascii.text['A'], std::string("\0A", 2));
    EXPECT_FALSE(ascii.present[0x7F]);

    // 224 strings from 0x20 end exactly at 0xFF, since 0x20 + 224 = 0x100.
    EXPECT_EQ(MapOf(fixtures::ToUnicodeCMap(0x20, Ascii(0, 224))).present.count(), 224u);
    // 32 strings from 0xF0 wrap: 16 fill 0xF0 to 0xFF and 16 fill 0x00 to 0x0F, so 0x10 stays
    // absent.
    const CodeMap wrapped = MapOf(fixtures::ToUnicodeCMap(0xF0, Ascii(0, 32)));
    EXPECT_TRUE(wrapped.present[0xFF]);
    EXPECT_TRUE(wrapped.present[0x0F]);
    EXPECT_FALSE(wrapped.present[0x10]);

    // A range that claims more codes than it has strings throws rather than return a partial map;
    // ADD_FAILURE marks the case where nothing was thrown.
    try {
        MapOf(OneShort());
        ADD_FAILURE();
    } catch (const PDF::LogicError& e) {
        EXPECT_STREQ(e.what(), "Bad map in /ToUnicode");
    }
    // No range at all: the font qualifies with an empty map.
    EXPECT_EQ(MapOf("/CMapName /X def\n").present.count(), 0u);
}

TEST(FonttoolFontReplace, EachFontIsExaminedOnce)
{
    fixtures::ReportOptions options;
    options.pages = 3;
    // Across three pages, the failing font /F3 must be reported exactly once.
    std::string buffer = fixtures::ReportPdf(options);
    Diagnostics diagnostics;
    ASSERT_EQ(corvelle::ProcessPdf(buffer), 0);
    EXPECT_EQ(diagnostics.Text(), "ReplaceFonts() skips font /F3: AsName() failure.\n");
}

TEST(FonttoolFontReplace, FontsSharingAMapAreEachExamined)
{
    // The map is read once; each font that shares it is still told of.
    fixtures::PdfBuilder b = fixtures::OnePage(kPage);
    // /F1 keeps its own map and converts, so the run still returns 0; /F2 and /F3 share the short
    // map in object 10 and each gets its own line.
    b.Object(5, "<</Font<</F1 4 0 R/F2 8 0 R/F3 9 0 R>>>>");
    b.Object(8, "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic/ToUnicode 10 0 R>>");
    b.Object(9, "<</Type/Font/Subtype/Type1/BaseFont/MS-Gothic/ToUnicode 10 0 R>>");
    b.Stream(10, "/Filter/FlateDecode", fixtures::Deflate(OneShort()));
    std::string buffer = b.Classic();
    Diagnostics diagnostics;
    ASSERT_EQ(corvelle::ProcessPdf(buffer), 0);
    EXPECT_EQ(diagnostics.Text(), "ReplaceFonts() skips font /F2: Bad map in /ToUnicode\n"
                                  "ReplaceFonts() skips font /F3: Bad map in /ToUnicode\n");
}

TEST(FonttoolFontReplace, WorkPastWhatTheFileHoldsIsRefused)
{
    // What pages, fonts or annotations share is gone over once; maps and
    // contents that inflate, or are rewritten, far past the file's size are
    // refused. A small file's contents may inflate to what one stream may.
    using S = fixtures::RewriteShape;
    // The global limit is saved, lowered to 1 MiB for these cases and set back at the end, so
    // later tests see the original.
    const std::size_t limit = corvelle::MaxInflatedBytes();
    corvelle::SetMaxInflatedBytes(std::size_t{1} << 20);
    const char* const contents = "ReplaceFonts() stops: Content streams take more rewriting than the file can hold.\n";
    const struct {
        S shape;
        const char* refused; // the diagnostic, or nothing when it converts
    } cases[] = {
        {S::pagesSharingFonts, nullptr},
        {S::pagesSharingAnnotations, nullptr},
        {S::contentOfManyFontTables, contents},
        {S::fontsSharingAMap, nullptr},
        {S::inflatingMap, "ReplaceFonts() stops: ToUnicode maps inflate to more than the file can hold.\n"},
        {S::inflatingContents, contents},
    };
    for (const auto& c : cases) {
        // Each shape is built as a file of 32 KiB.
        std::string buffer = fixtures::RewriteFile(c.shape, 32 << 10);
        Diagnostics diagnostics;
        const int result = corvelle::ProcessPdf(buffer);
        // A refusal is result 5 with exactly one diagnostic line; a conversion prints what was
        // logged when it fails.
        if (c.refused) {
            EXPECT_EQ(result, 5) << fixtures::RewriteName(c.shape);
            EXPECT_EQ(diagnostics.Text(), c.refused) << fixtures::RewriteName(c.shape);
        } else {
            EXPECT_EQ(result, 0) << fixtures::RewriteName(c.shape) << ": " << diagnostics.Text();
        }
    }
    corvelle::SetMaxInflatedBytes(limit);
}

} // namespace
} // namespace fonttool_test

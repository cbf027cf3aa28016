/*
 * Tests cover content re-encoding and ProcessPdf. Content streams are tokenised, and the current
 * font is tracked through text objects and q/Q. Every string shown in a font listed in the
 * FontNameTable is rewritten code by code through its CodeMap, as literal or hex text, and content
 * the tokenizer cannot follow throws PDF::LogicError. ProcessPdf is expected to return 0 after
 * rewriting pages and any forms, patterns or appearances that borrow their resources. It is
 * expected to return 3 when one stream would be read in two fonts, or when a replaced font's
 * resources are used outside the pages.
 */
#include "fonttool/pdf/ContentReencode.h"
#include "fonttool/pdf/PageTree.h"
#include "fonttool/pdf/ProcessPdf.h"
#include "tests/fonttool/PdfFixtures.h"
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

namespace fonttool_test {
namespace {

using namespace std::string_literals;
using corvelle::CodeMap;
using corvelle::FontNameTable;

// Codes 0x20 to 0x7E stand for their ASCII characters.
CodeMap AsciiMap()
{
    // Each printable ASCII code maps to two bytes, NUL then the character, so "A" becomes 00 41;
    // every other code has no entry.
    CodeMap map;
    for (unsigned c = 0x20; c <= 0x7E; ++c)
        map.Set(static_cast<unsigned char>(c), std::string{'\0', static_cast<char>(c)});
    return map;
}

std::string Reencoded(const std::string& content, bool* changed = nullptr)
{
    // Built once and kept static, so the pointer stored in the table below stays valid across
    // calls.
    static const CodeMap map = AsciiMap();
    const FontNameTable fonts{{"/F1", &map}};
    // any reports whether a replaced string was written, and it is copied out only when the caller
    // asks for it.
    bool any = false;
    std::string out = corvelle::ReencodeContent(content, fonts, any);
    if (changed)
        *changed = any;
    return out;
}

// Literal strings stay literal, with the NUL written as the octal escape \000, and hex strings
// stay hex with four digits per code. The font set by Tf lasts across ET and is restored by Q, and
// /F#31 is recognised as /F1. Numbers, comments, dictionary values, inline image data between ID
// and EI, and strings shown before any Tf are left alone.
TEST(FonttoolContentReencode, RewritesEveryStringShownInAReplacedFont)
{
    const struct {
        const char* what;
        std::string content;
        std::string expected;
    } cases[] = {
        {"literal string", "BT /F1 12 Tf 72 720 Td (AB) Tj ET\n", "BT /F1 12 Tf 72 720 Td (\\000A\\000B) Tj ET\n"},
        {"hexadecimal string", "BT /F1 12 Tf <4142> Tj ET", "BT /F1 12 Tf <00410042> Tj ET"},
        {"TJ array", "BT /F1 12 Tf [(A) -250 <42>] TJ ET", "BT /F1 12 Tf [(\\000A) -250 <0042>] TJ ET"},
        {"quote operators", "BT /F1 12 Tf 14 TL (A) Tj T* (B) ' 1 2 (C) \" ET",
         "BT /F1 12 Tf 14 TL (\\000A) Tj T* (\\000B) ' 1 2 (\\000C) \" ET"},
        {"font carried into the next text object", "BT /F1 12 Tf ET\nBT (A) Tj ET", "BT /F1 12 Tf ET\nBT (\\000A) Tj ET"},
        {"font set outside a text object", "/F1 12 Tf BT (A) Tj ET", "/F1 12 Tf BT (\\000A) Tj ET"},
        {"restored by Q", "q BT /F1 12 Tf (A) Tj ET Q BT (B) Tj ET", "q BT /F1 12 Tf (\\000A) Tj ET Q BT (B) Tj ET"},
        {"other font", "BT /F2 9 Tf (A) Tj /F1 9 Tf (B) Tj ET", "BT /F2 9 Tf (A) Tj /F1 9 Tf (\\000B) Tj ET"},
        {"operators inside strings", "BT /F1 12 Tf (BT ET Tf) Tj ET", "BT /F1 12 Tf (\\000B\\000T\\000 \\000E\\000T\\000 \\000T\\000f) Tj ET"},
        {"escaped resource name", "BT /F#31 12 Tf (A) Tj ET", "BT /F#31 12 Tf (\\000A) Tj ET"},
        {"no font yet", "BT (A) Tj ET", "BT (A) Tj ET"},
        {"comments and marked content", "%(A) Tj\n/Span<</ActualText(A)>>BDC BT /F1 1 Tf (A)Tj ET EMC",
         "%(A) Tj\n/Span<</ActualText(A)>>BDC BT /F1 1 Tf (\\000A)Tj ET EMC"},
        {"inline image", "BT /F1 1 Tf ET BI /W 1 /H 1 /BPC 8 /CS /G ID \x01(Tj) EI BT (A) Tj ET",
         "BT /F1 1 Tf ET BI /W 1 /H 1 /BPC 8 /CS /G ID \x01(Tj) EI BT (\\000A) Tj ET"},
        {"NUL between tokens", "BT /F1 1 Tf\0(A) Tj ET"s, "BT /F1 1 Tf\0(\\000A) Tj ET"s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reencoded(c.content), c.expected) << c.what;

    // Starts as true, so the check shows that the flag is cleared when only /F2 text appears.
    bool changed = true;
    EXPECT_EQ(Reencoded("BT /F2 1 Tf (A) Tj ET", &changed), "BT /F2 1 Tf (A) Tj ET");
    EXPECT_FALSE(changed);
}

// Each case is either content the scanner cannot tokenise or a code with no CodeMap entry, and
// every one must throw instead of returning partial output.
TEST(FonttoolContentReencode, ContentItCannotFollowIsAnError)
{
    const char* const cases[] = {
        "BT /F1 12 Tf (A\x01) Tj ET",      // code without an entry
        "BT 12 Tf (A) Tj ET",              // font operand missing
        "BT /F1 12 Tf (A Tj ET",           // unterminated string
        "BT /F1 12 Tf [(A) TJ ET",         // unclosed array
        "BT /F1 12 Tf <4G> Tj ET",         // not hexadecimal
        "BI /W 1 ID \x01\x02 EX",          // inline image without end
        "BT /F1 12 Tf (A) Tj ] ET",        // stray bracket
    };
    for (const char* content : cases)
        EXPECT_THROW(Reencoded(content), PDF::LogicError) << content;
}

// The second argument says the string is hex. After decoding, each "&nbsp;" becomes the map's code
// for a space, so three entities give three 00 20 codes and the hex form gives <0020>.
TEST(FonttoolContentReencode, NonBreakingSpaceEntity)
{
    const CodeMap ascii = AsciiMap();
    EXPECT_EQ(corvelle::ReencodeText("(a&nbsp;&nbsp;&nbsp;b)", false, ascii),
              "(\\000a\\000 \\000 \\000 \\000b)");
    EXPECT_EQ(corvelle::ReencodeText("<266E6273703B>", true, ascii), "<0020>");

    // Codes that stand for other characters are mapped first: single bytes
    // that spell the entity do not make one.
    CodeMap wide;
    // Maps c to FF followed by c minus 0x20, so '&' (0x26) becomes ff06 and all six input bytes
    // come out as six codes.
    for (unsigned c = 0x20; c <= 0x7E; ++c)
        wide.Set(static_cast<unsigned char>(c), std::string{'\xFF', static_cast<char>(c - 0x20)});
    EXPECT_EQ(corvelle::ReencodeText("<266E6273703B>", true, wide), "<ff06ff4eff42ff53ff50ff1b>");
}

// Report pages with two replaced fonts, checked through the saved file.
std::vector<std::string> Contents(const std::string& pdfBytes)
{
    // Loads the saved bytes and returns each page's decoded /Contents, throwing when the file does
    // not load.
    PDF pdf;
    if (!LoadPdf(pdf, pdfBytes))
        throw std::runtime_error("does not load");
    std::vector<std::string> texts;
    for (const auto& page : corvelle::GetAllPages(pdf))
        texts.push_back(page->AsObject().Get("/Contents").Resolve().DecodeStream());
    return texts;
}

// Three fixture report pages share one resource dictionary; each page is checked in the saved file
// after ProcessPdf returns 0.
TEST(FonttoolContentReencode, PagesSharingResourcesAreAllRewritten)
{
    fixtures::ReportOptions options;
    options.pages = 3;
    options.sharedResources = true;
    options.linesPerPage = 2;
    std::string buffer = fixtures::ReportPdf(options);
    Diagnostics quiet;
    ASSERT_EQ(corvelle::ProcessPdf(buffer), 0);
    const auto pages = Contents(buffer);
    ASSERT_EQ(pages.size(), 3u);
    for (const std::string& page : pages) {
        // Each line's value in the ASCII font now takes two bytes a code;
        // the Helvetica line stays as it was.
        std::size_t values = 0;
        // Counts a Td followed by a rewritten literal string. Each search restarts one byte past
        // the previous hit, so no hit is counted twice.
        for (std::size_t at = page.find("Td (\\000"); at != std::string::npos; at = page.find("Td (\\000", at + 1))
            ++values;
        EXPECT_EQ(values, 2u) << page;
        EXPECT_NE(page.find("Td (Page "), std::string::npos);
    }
}

// Rebuilds the page tree with a second page, object 9, which uses the same resources 5 and content
// stream 6 as page 3.
fixtures::PdfBuilder TwoPages()
{
    fixtures::PdfBuilder b = fixtures::OnePage("BT /F1 12 Tf (A) Tj ET");
    b.Object(2, "<</Type/Pages/Kids[3 0 R 9 0 R]/Count 2>>");
    b.Object(9, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 5 0 R/Contents 6 0 R>>");
    return b;
}

// Pages 3 and 9 share stream 6, so each page must read the content rewritten exactly once, neither
// left as it was nor rewritten again.
TEST(FonttoolContentReencode, SharedContentIsRewrittenOnce)
{
    std::string buffer = TwoPages().Classic();
    Diagnostics quiet;
    ASSERT_EQ(corvelle::ProcessPdf(buffer), 0);
    for (const std::string& page : Contents(buffer))
        EXPECT_EQ(page, "BT /F1 12 Tf (\\000A) Tj ET");
}

TEST(FonttoolContentReencode, ResourcesUsedBeyondThePagesStopTheRun)
{
    // A form that names the page's resource dictionary would show its text
    // in the new font without being rewritten.
    fixtures::PdfBuilder form = fixtures::OnePage("BT /F1 12 Tf (A) Tj ET /X1 Do");
    form.Object(5, "<</Font<</F1 4 0 R>>/XObject<</X1 9 0 R>>>>");
    form.Stream(9, "/Type/XObject/Subtype/Form/BBox[0 0 9 9]/Resources 5 0 R/Filter/FlateDecode",
                fixtures::Deflate("BT /F1 1 Tf (B) Tj ET"));
    std::string buffer = form.Classic();
    Diagnostics quiet;
    EXPECT_EQ(corvelle::ProcessPdf(buffer), 3);

    // The same dictionary named by the page tree node is only inherited by
    // pages without their own, and there are none.
    fixtures::PdfBuilder inherited = fixtures::OnePage("BT /F1 12 Tf (A) Tj ET");
    // Page 3 keeps its own /Resources 5 as well, so the node's entry is never inherited, and the
    // run completes with 0.
    inherited.Object(2, "<</Type/Pages/Kids[3 0 R]/Count 1/Resources 5 0 R>>");
    buffer = inherited.Classic();
    EXPECT_EQ(corvelle::ProcessPdf(buffer), 0);

    // Pages that share one content stream with different fonts.
    fixtures::PdfBuilder mixed = TwoPages();
    // Page 9 now uses resources 10, whose /F1 is another font (object 11), while it still shares
    // content 6 with page 3.
    mixed.Object(9, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 10 0 R/Contents 6 0 R>>");
    mixed.Object(10, "<</Font<</F1 11 0 R>>>>");
    mixed.Object(11, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
    buffer = mixed.Classic();
    EXPECT_EQ(corvelle::ProcessPdf(buffer), 3);
}

// The text of the stream with a "/BBox" (the one form, pattern or
// appearance of these documents) in a converted file.
std::string BoxedText(const std::string& pdfBytes)
{
    // Returns the first stream object carrying /BBox, decoded when it has a /Filter and raw
    // otherwise, and throws if there is none.
    PDF pdf;
    if (!LoadPdf(pdf, pdfBytes))
        throw std::runtime_error("does not load");
    for (const auto& object : pdf.objects) {
        if (object->type != PDF::Type::object || object->AsObject().type != PDF::Type::stream)
            continue;
        const PDF::Item& stream = object->AsObject();
        if (stream.Has("/BBox"))
            return stream.Has("/Filter") ? stream.DecodeStream() : stream.text;
    }
    throw std::runtime_error("no stream with /BBox");
}

// A stream drawn from the page without /Resources of its own uses the page's, so its /F1 text is
// in the replaced font and must be rewritten too. A stream with its own resources is left as it
// was. The page's own "Hello" is rewritten in every case.
TEST(FonttoolContentReencode, StreamsWithoutResourcesOfTheirOwnAreRewrittenWithThePage)
{
    const std::string inside = "BT /F1 12 Tf 50 700 Td (Inside) Tj ET";
    const std::string reencoded = "BT /F1 12 Tf 50 700 Td (\\000I\\000n\\000s\\000i\\000d\\000e) Tj ET";
    const std::string form = "/Type/XObject/Subtype/Form/BBox[0 0 595 842]";
    // The page shows its own text and draws object 9, which the resources
    // name, or which its annotation shows.
    const auto drawing = [](const std::string& resources, const std::string& entries, const std::string& data) {
        fixtures::PdfBuilder b = fixtures::OnePage("BT /F1 12 Tf 50 800 Td (Hello) Tj ET q /Fm1 Do Q");
        // Object 5 is the page's resources plus the caller's entries, and object 9 holds the
        // stream that gets drawn.
        b.Object(5, "<</Font<</F1 4 0 R>>" + resources + ">>");
        b.Stream(9, entries, data);
        return b;
    };
    // Here object 5 names no XObject, so the form is reached only as the normal appearance of a
    // widget listed on page 3.
    fixtures::PdfBuilder annotated = drawing("", form, inside);
    annotated.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 5 0 R/Contents 6 0 R"
                        "/Annots[10 0 R]>>");
    annotated.Object(10, "<</Type/Annot/Subtype/Widget/Rect[0 0 10 10]/AP<</N<</On 9 0 R>>>>>>");
    const struct {
        const char* what;
        fixtures::PdfBuilder file;
        std::string text;
    } cases[] = {
        {"form stored as it stands", drawing("/XObject<</Fm1 9 0 R>>", form, inside), reencoded},
        {"form compressed", drawing("/XObject<</Fm1 9 0 R>>", form + "/Filter/FlateDecode", fixtures::Deflate(inside)),
         reencoded},
        {"form with resources of its own", drawing("/XObject<</Fm1 9 0 R>>", form + "/Resources<</Font<</F1 4 0 R>>>>", inside), inside},
        {"tiling pattern", drawing("/Pattern<</P1 9 0 R>>", "/PatternType 1/PaintType 1/TilingType 1/BBox[0 0 9 9]/XStep 9/YStep 9",
                                   inside),
         reencoded},
        {"annotation appearance", annotated, reencoded},
    };
    for (const auto& c : cases) {
        std::string buffer = c.file.Classic();
        // Text() supplies the collected messages when ProcessPdf does not return 0.
        Diagnostics diagnostics;
        ASSERT_EQ(corvelle::ProcessPdf(buffer), 0) << c.what << ": " << diagnostics.Text();
        EXPECT_EQ(BoxedText(buffer), c.text) << c.what;
        EXPECT_EQ(FirstPageContent(buffer), "BT /F1 12 Tf 50 800 Td (\\000H\\000e\\000l\\000l\\000o) Tj ET q /Fm1 Do Q")
            << c.what;
    }
}

// Both pages share content 6, which only draws form 12. Form 12 has no resources, so it inherits
// those of whichever page draws it. The run must stop with 3 when its text would be shown through
// two different /F1 fonts, and must complete when the form draws only a path.
TEST(FonttoolContentReencode, StreamsDrawnWithFontsThatDisagreeStopTheRun)
{
    // Page 2 names another font /F1 and draws the same form.
    const auto twoPages = [](const std::string& formContent, const std::string& resources2) {
        // Objects 5 and 6 are redefined after TwoPages: page 3's resources gain /Fm1, and the
        // shared content does nothing but draw the form.
        fixtures::PdfBuilder b = TwoPages();
        b.Object(5, "<</Font<</F1 4 0 R>>/XObject<</Fm1 12 0 R>>>>");
        b.Object(9, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 10 0 R/Contents 6 0 R>>");
        b.Object(10, resources2);
        b.Object(11, "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>");
        b.Stream(12, "/Type/XObject/Subtype/Form/BBox[0 0 9 9]", formContent);
        b.Stream(6, "/Filter/FlateDecode", fixtures::Deflate("/Fm1 Do"));
        return b;
    };
    const std::string text = "BT /F1 1 Tf (B) Tj ET";
    // Both pages now name font 4, but page 3's resources also list form 13. Form 13 carries
    // resources of its own and draws form 12 again, so the 3 expected below comes from that path
    // alone.
    fixtures::PdfBuilder inOwnForm = twoPages(text, "<</Font<</F1 4 0 R>>/XObject<</Fm1 12 0 R>>>>");
    inOwnForm.Object(5, "<</Font<</F1 4 0 R>>/XObject<</Fm1 12 0 R/Fm2 13 0 R>>>>");
    inOwnForm.Stream(13, "/Type/XObject/Subtype/Form/BBox[0 0 9 9]/Resources<</Font<</F1 4 0 R>>/XObject<</Fm1 12 0 R>>>>",
                     "/Fm1 Do");
    const struct {
        const char* what;
        fixtures::PdfBuilder file;
        int result;
    } cases[] = {
        {"text in fonts that differ", twoPages(text, "<</Font<</F1 11 0 R>>/XObject<</Fm1 12 0 R>>>>"), 3},
        {"no text", twoPages("0 0 9 9 re f", "<</Font<</F1 11 0 R>>/XObject<</Fm1 12 0 R>>>>"), 0},
        // There it draws with the form's resources, in the old font.
        {"also drawn by a form with resources of its own", inOwnForm, 3},
    };
    for (const auto& c : cases) {
        std::string buffer = c.file.Classic();
        Diagnostics quiet;
        EXPECT_EQ(corvelle::ProcessPdf(buffer), c.result) << c.what;
    }
}

} // namespace
} // namespace fonttool_test

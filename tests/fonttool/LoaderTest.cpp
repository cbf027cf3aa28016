#include "fonttool/pdf/PageTree.h"
#include "fonttool/pdf/ProcessPdf.h"
#include "tests/fonttool/PdfFixtures.h"
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace fonttool_test {
namespace {

const char* const kPage = "BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n";

std::string Replaced(std::string text, std::string_view from, std::string_view to)
{
    const std::size_t at = text.find(from);
    if (at == std::string::npos)
        throw std::runtime_error("fixture has no " + std::string(from));
    return text.replace(at, from.size(), to);
}

// The diagnostic line of a failed load, or "(loaded)".
std::string LoadFailure(const std::string& bytes)
{
    Diagnostics diagnostics;
    PDF pdf;
    if (LoadPdf(pdf, bytes))
        return "(loaded)";
    std::string text = diagnostics.Text();
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

void ExpectOnePageDocument(PDF& pdf)
{
    const auto pages = corvelle::GetAllPages(pdf);
    ASSERT_EQ(pages.size(), 1u);
    PDF::Item& font = pages[0]->AsObject().Get("/Resources").Resolve().Get("/Font").Get("/F1").Resolve();
    EXPECT_TRUE(font.Get("/BaseFont").IsName("/MS-Gothic"));
    EXPECT_EQ(pages[0]->AsObject().Get("/Contents").Resolve().DecodeStream(), kPage);
    EXPECT_EQ(pdf.trailer.Get("/Info").Resolve().Get("/Producer").text, "(Quillane)");
}

TEST(FonttoolLoader, ReadsTablesStreamsAndObjectStreams)
{
    fixtures::PdfBuilder crlf = fixtures::OnePage(kPage);
    fixtures::PdfBuilder lf = fixtures::OnePage(kPage);
    lf.eol.assign(1, '\n');
    lf.header = std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\r\n");
    for (const std::string& bytes : {crlf.Classic(), lf.Classic(), crlf.Compressed()}) {
        PDF pdf;
        ASSERT_TRUE(LoadPdf(pdf, bytes));
        ExpectOnePageDocument(pdf);
        EXPECT_FALSE(pdf.trailer.Has("/W"));
        EXPECT_FALSE(pdf.trailer.Has("/Filter"));
        EXPECT_EQ(pdf.trailer.Get("/Size").text, "9");
    }
    PDF pdf;
    ASSERT_TRUE(LoadPdf(pdf, lf.Classic()));
    EXPECT_EQ(pdf.header, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\r\n");
}

TEST(FonttoolLoader, FailuresAreLoggedAndRefused)
{
    const std::string good = fixtures::OnePage(kPage).Classic();
    const std::string compressed = fixtures::OnePage(kPage).Compressed();
    fixtures::PdfBuilder misnumbered = fixtures::OnePage(kPage);
    misnumbered.misnumberObjectStream = true;
    fixtures::PdfBuilder encrypted = fixtures::OnePage(kPage);
    encrypted.trailer += "/Encrypt 8 0 R";

    const struct {
        const char* what;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"first byte not %", " " + good, "CATCH 1"},
        {"text after %%EOF", good + "junk\r\n", "CATCH 4"},
        {"NUL bytes after %%EOF", good + std::string(20, '\0'), "CATCH 2"},
        {"no %%EOF", Replaced(good, "%%EOF", "%%EOX"), "CATCH 3"},
        {"entry ended by one LF", Replaced(good, "0000000000 65535 f\r\n", "0000000000 65535 f\n"), "CATCH 6"},
        {"no trailer keyword", Replaced(good, "trailer", "trailex"), "CATCH 10"},
        {"trailer without <<", Replaced(good, "trailer\r\n<<", "trailer\r\n[<"), "CATCH 11"},
        {"trailer dictionary broken", Replaced(good, "/Root 1 0 R", "/Root 1 0 R 5"), "CATCH 12"},
        {"text before startxref", Replaced(good, "startxref", "junk startxref"), "CATCH 13"},
        {"offset not at xref", Replaced(good, "startxref\r\n", "startxref\r\n1"), "CATCH Integer but not number."},
        {"four widths", Replaced(compressed, "/W[1 4 2]", "/W[1 4 2 0]"), "CATCH 14"},
        {"widths of zero", Replaced(compressed, "/W[1 4 2]", "/W[0 0 0]"), "CATCH 15"},
        {"widths that read nothing", Replaced(compressed, "/W[1 4 2]", "/W[-1 -1 0]"), "CATCH 15"},
        {"object stream misnumbered", misnumbered.Compressed(), "CATCH Different object number in compressed object-stream"},
        {"encrypted", encrypted.Classic(), "CATCH Encrypted file is not supported."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LoadFailure(c.bytes), c.line) << c.what;
}

// The file the whole run writes, or the result of a run that failed.
std::string Processed(std::string bytes)
{
    Diagnostics quiet;
    const int result = corvelle::ProcessPdf(bytes);
    return result == 0 ? bytes : "(result " + std::to_string(result) + ")";
}

TEST(FonttoolLoader, FindsTheSectionAnOffsetPointsNear)
{
    // Object 18 is the cross-reference stream; its row 8 lists the page
    // headers' Helvetica font inside the object stream.
    fixtures::ReportOptions options;
    options.pages = 2;
    options.objectStreams = true;
    const std::string compressed = fixtures::ReportPdf(options);
    ASSERT_NE(compressed.find("\r\n18 0 obj\r\n<</Type/XRef"), std::string::npos);
    options.objectStreams = false;
    const std::string classic = fixtures::ReportPdf(options);
    const std::string fromCompressed = Processed(compressed);
    const std::string fromClassic = Processed(classic);
    ASSERT_NE(fromCompressed.find("/BaseFont/Helvetica"), std::string::npos);
    ASSERT_NE(fromClassic.find("/BaseFont/Helvetica"), std::string::npos);

    const struct {
        const char* what;
        std::string bytes;
        const std::string& written;
    } found[] = {
        {"into 18 0 obj, at 8 0 obj", fixtures::MoveStartxref(compressed, 1), fromCompressed},
        {"at the line end before 18 0 obj", fixtures::MoveStartxref(compressed, -2), fromCompressed},
        {"header numbered as a listed object", Replaced(compressed, "18 0 obj\r\n<</Type/XRef", "8 0 obj\r\n<</Type/XRef"),
         fromCompressed},
        {"into xref", fixtures::MoveStartxref(classic, 3), fromClassic},
        {"at the line end before xref", fixtures::MoveStartxref(classic, -1), fromClassic},
    };
    for (const auto& c : found)
        EXPECT_EQ(Processed(c.bytes), c.written) << c.what;

    const struct {
        const char* what;
        std::string bytes;
        const char* line;
    } refused[] = {
        {"into the endobj before", fixtures::MoveStartxref(compressed, -3), "CATCH Integer but not number."},
        {"at the white after 18", fixtures::MoveStartxref(compressed, 2), "CATCH Not PDF::Type object."},
        {"into the stream dictionary", fixtures::MoveStartxref(compressed, 20), "CATCH Integer but not number."},
    };
    for (const auto& c : refused)
        EXPECT_EQ(LoadFailure(c.bytes), c.line) << c.what;
}

TEST(FonttoolLoader, StreamLengthDefinedLaterIsReadAfterIt)
{
    fixtures::PdfBuilder b = fixtures::OnePage(kPage);
    const std::string data = fixtures::Deflate(kPage);
    b.Object(6, "<</Filter/FlateDecode/Length 9 0 R>>\r\nstream\r\n" + data + "\r\nendstream");
    b.Object(9, std::to_string(data.size()));
    PDF pdf;
    ASSERT_TRUE(LoadPdf(pdf, b.Classic()));
    ExpectOnePageDocument(pdf);
    const PDF::Item& contents = corvelle::GetAllPages(pdf).at(0)->AsObject().Get("/Contents").Resolve();
    EXPECT_EQ(Written(contents.Get("/Length")), std::to_string(data.size()));
}

// A file of two objects and a cross-reference stream with the given widths
// and rows; the stream is object 6.
std::string XrefStreamFile(const std::string& widths, const std::function<std::string(std::size_t, std::size_t)>& rows)
{
    std::string out = "%PDF-1.5\n";
    const std::size_t one = out.size();
    out += "1 0 obj\n<</Type/Catalog/Pages 2 0 R>>\nendobj\n";
    const std::size_t two = out.size();
    out += "2 0 obj\n<</Type/Pages/Kids[]/Count 0>>\nendobj\n";
    const std::size_t xref = out.size();
    const std::string data = fixtures::Deflate(rows(one, two));
    out += "6 0 obj\n<</Type/XRef/Size 7/W" + widths + "/Root 1 0 R/Filter/FlateDecode/Length " +
           std::to_string(data.size()) + ">>\nstream\n" + data + "\nendstream\nendobj\n";
    out += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

std::string Bytes(std::initializer_list<unsigned> values)
{
    std::string s;
    for (const unsigned v : values)
        s += static_cast<char>(v);
    return s;
}

TEST(FonttoolLoader, CrossReferenceStreamWidths)
{
    const std::string mixed = XrefStreamFile("[1 2 1]", [](std::size_t one, std::size_t two) {
        return Bytes({0, 0, 0, 255}) + Bytes({1, unsigned(one >> 8), unsigned(one & 255), 0}) +
               Bytes({1, unsigned(two >> 8), unsigned(two & 255), 0}) + Bytes({0, 0, 0, 0}) + Bytes({0, 0, 0, 0}) +
               Bytes({0, 0, 0, 0});
    });
    PDF pdf;
    ASSERT_TRUE(LoadPdf(pdf, mixed));
    EXPECT_NO_THROW(pdf.trailer.Get("/Root").Resolve().AsName("/Type", "/Catalog"));
    EXPECT_EQ(pdf.trailer.Get("/Size").text, "3");

    // Without a type field every entry is free.
    const std::string free = XrefStreamFile("[0 2 0]", [](std::size_t one, std::size_t two) {
        return Bytes({0, 0}) + Bytes({unsigned(one >> 8), unsigned(one & 255)}) +
               Bytes({unsigned(two >> 8), unsigned(two & 255)});
    });
    PDF none;
    ASSERT_TRUE(LoadPdf(none, free));
    EXPECT_EQ(none.trailer.Get("/Root").target->type, PDF::Type::null);
}

TEST(FonttoolLoader, ReferencesToMissingObjects)
{
    // Never defined: written as null.
    fixtures::PdfBuilder undefined = fixtures::OnePage(kPage);
    undefined.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 5 0 R/Contents 6 0 R/Annots 20 0 R>>");
    PDF pdf;
    ASSERT_TRUE(LoadPdf(pdf, undefined.Classic()));
    std::string saved;
    ASSERT_TRUE(pdf.Save(saved));
    EXPECT_NE(saved.find("/Annots null"), std::string::npos);

    // Listed but unreadable: the save stops rather than lose it.
    fixtures::PdfBuilder broken = fixtures::OnePage(kPage);
    broken.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 5 0 R/Contents 6 0 R/Annots 9 0 R>>");
    broken.Object(9, "<</A )>>");
    PDF damaged;
    ASSERT_TRUE(LoadPdf(damaged, broken.Classic()));
    std::string partial;
    EXPECT_THROW(damaged.Save(partial), PDF::LogicError);
    EXPECT_EQ(Processed(broken.Classic()), "(result 4)");

    // Listed inside an object stream that is not there.
    const std::string inMissingStream = XrefStreamFile("[1 2 1]", [](std::size_t one, std::size_t) {
        return Bytes({0, 0, 0, 255}) + Bytes({1, unsigned(one >> 8), unsigned(one & 255), 0}) + Bytes({2, 0, 5, 0}) +
               Bytes({0, 0, 0, 0}) + Bytes({0, 0, 0, 0}) + Bytes({0, 0, 0, 0});
    });
    PDF lost;
    ASSERT_TRUE(LoadPdf(lost, inMissingStream));
    EXPECT_THROW(lost.Save(partial), PDF::LogicError);
}

TEST(FonttoolLoader, IncrementalUpdateUsesOnlyTheLastSection)
{
    std::string file = fixtures::OnePage(kPage).Classic();
    const std::size_t previous = std::stoul(file.substr(file.rfind("startxref\r\n") + 11));
    const std::size_t info = file.size();
    file += "8 0 obj\r\n<</Producer(Update)>>\r\nendobj\r\n";
    const std::size_t xref = file.size();
    file += "xref\r\n8 1\r\n" + std::string(10 - std::to_string(info).size(), '0') + std::to_string(info) +
            " 00000 n\r\ntrailer\r\n<</Size 9/Root 1 0 R/Info 8 0 R/Prev " + std::to_string(previous) +
            ">>\r\nstartxref\r\n" + std::to_string(xref) + "\r\n%%EOF\r\n";
    PDF pdf;
    ASSERT_TRUE(LoadPdf(pdf, file));
    EXPECT_EQ(pdf.trailer.Get("/Info").Resolve().Get("/Producer").text, "(Update)");
    // The catalog is listed only by the earlier section: it was not read,
    // and the document cannot be written without it.
    EXPECT_EQ(pdf.trailer.Get("/Root").target->type, PDF::Type::null);
    std::string saved;
    EXPECT_THROW(pdf.Save(saved), PDF::LogicError);
}

} // namespace
} // namespace fonttool_test

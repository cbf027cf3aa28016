/*
 * Tests LoadPdf and whole ProcessPdf runs on fixture files in each cross-reference form: tables,
 * streams, hybrids, subsections and incremental updates. A failed load is judged by the single
 * line it logs. A run is judged by its result code and, when it converts, by the exact bytes it
 * writes, so two files that describe one document must produce identical output. Seen and SeeInto
 * reduce a file to its page text, annotations and outline title, giving readable messages where
 * the byte comparisons print nothing. Several tables check that bad rows, offsets and sections,
 * and rows, overlaps and inflation past what the file's size can hold, end with result 5.
 */
#include "fonttool/pdf/PageTree.h"
#include "fonttool/pdf/ProcessPdf.h"
#include "tests/fonttool/PdfFixtures.h"
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace fonttool_test {
namespace {

// The single page's content; ExpectOnePageDocument compares the decoded /Contents stream with it.
const char* const kPage = "BT /F1 12 Tf 72 720 Td (Hello) Tj ET\n";

// Replaces the first occurrence only and throws when the text is absent, so a fixture that changes
// shape fails loudly instead of testing an unaltered file.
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
    // String items keep their parentheses in text, hence (Quillane).
    EXPECT_EQ(pdf.trailer.Get("/Info").Resolve().Get("/Producer").text, "(Quillane)");
}

TEST(FonttoolLoader, ReadsTablesStreamsAndObjectStreams)
{
    // Three encodings of one document: a CRLF table, an LF table with a binary comment line in the
    // header, and a compressed form with a cross-reference stream.
    fixtures::PdfBuilder crlf = fixtures::OnePage(kPage);
    fixtures::PdfBuilder lf = fixtures::OnePage(kPage);
    lf.eol.assign(1, '\n');
    lf.header = std::string("%PDF-1.4\n%\xE2\xE3\xCF\xD3\r\n");
    for (const std::string& bytes : {crlf.Classic(), lf.Classic(), crlf.Compressed()}) {
        PDF pdf;
        ASSERT_TRUE(LoadPdf(pdf, bytes));
        ExpectOnePageDocument(pdf);
        // Loading a cross-reference stream leaves no /W or /Filter in the trailer, and every form
        // reports /Size 9.
        EXPECT_FALSE(pdf.trailer.Has("/W"));
        EXPECT_FALSE(pdf.trailer.Has("/Filter"));
        EXPECT_EQ(pdf.trailer.Get("/Size").text, "9");
    }
    // The header is kept exactly as read, its binary bytes and its own line ends included.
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
    // Appending to the builder's trailer text names an /Encrypt dictionary, which the loader
    // refuses.
    encrypted.trailer += "/Encrypt 8 0 R";

    // Each altered file is paired with the one line its failed load logs, or (loaded). The /Index
    // cases test the top of the int range: 2 rows from 2147483646 end at 2147483647 and load,
    // while 2 rows from 2147483647 would pass it.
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
        {"subsection past the largest number", Replaced(compressed, "/W[1 4 2]", "/Index[2147483647 2]/W[1 4 2]"),
         "CATCH 16"},
        {"subsection up to the largest number", Replaced(compressed, "/W[1 4 2]", "/Index[2147483646 2]/W[1 4 2]"),
         "(loaded)"},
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

// A startxref offset a few bytes off the section start still finds the nearby section and gives
// the same output as the exact offset; offsets that land inside other tokens are refused.
TEST(FonttoolLoader, FindsTheSectionAnOffsetPointsNear)
{
    // Object 18 is the cross-reference stream; its row 8 lists the page
    // headers' Helvetica font inside the object stream.
    fixtures::ReportOptions options;
    options.pages = 2;
    options.objectStreams = true;
    const std::string compressed = fixtures::ReportPdf(options);
    // Asserts the layout that the offset shifts rely on: object 18 is the cross-reference stream.
    ASSERT_NE(compressed.find("\r\n18 0 obj\r\n<</Type/XRef"), std::string::npos);
    options.objectStreams = false;
    const std::string classic = fixtures::ReportPdf(options);
    const std::string fromCompressed = Processed(compressed);
    const std::string fromClassic = Processed(classic);
    // Both outputs hold the Helvetica font that row 8 lists, so a section found by a shifted
    // offset must read that row too.
    ASSERT_NE(fromCompressed.find("/BaseFont/Helvetica"), std::string::npos);
    ASSERT_NE(fromClassic.find("/BaseFont/Helvetica"), std::string::npos);

    // written refers to the output of the unshifted file. A shift of +1 points at 8 0 obj inside
    // 18 0 obj, and one case renames the header itself to 8.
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
        // No token a section starts with is that long: the offset stands.
        {"at xref after 13 letters", fixtures::MoveStartxref(Replaced(classic, "\nxref", "\n%abcdefghijklmxref"), 14),
         fromClassic},
        {"at xref after 11 letters", fixtures::MoveStartxref(Replaced(classic, "\nxref", "\n%abcdefghijkxref"), 12),
         fromClassic},
    };
    for (const auto& c : found)
        EXPECT_TRUE(Processed(c.bytes) == c.written) << c.what; // without printing the bytes

    // Shifts that land mid-token are refused: -3 is inside the endobj before, +2 is the white
    // space after 18, and +20 is inside the stream dictionary.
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
    // /Length is the indirect 9 0 R, and object 9 comes after the stream in the file, so the
    // loader must take the length from a later object.
    b.Object(6, "<</Filter/FlateDecode/Length 9 0 R>>\r\nstream\r\n" + data + "\r\nendstream");
    b.Object(9, std::to_string(data.size()));
    PDF pdf;
    ASSERT_TRUE(LoadPdf(pdf, b.Classic()));
    ExpectOnePageDocument(pdf);
    const PDF::Item& contents = corvelle::GetAllPages(pdf).at(0)->AsObject().Get("/Contents").Resolve();
    // Written shows the /Length as the number of deflated bytes.
    EXPECT_EQ(Written(contents.Get("/Length")), std::to_string(data.size()));
}

// A file of two objects and a cross-reference stream with the given widths
// and rows; the stream is object 6.
std::string XrefStreamFile(const std::string& widths, const std::function<std::string(std::size_t, std::size_t)>& rows)
{
    // one and two record the byte offsets of objects 1 and 2 before they are written, so rows can
    // point at them; xref is object 6's offset, used by startxref.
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

// Each value becomes one byte, so rows can be spelled field by field.
std::string Bytes(std::initializer_list<unsigned> values)
{
    std::string s;
    for (const unsigned v : values)
        s += static_cast<char>(v);
    return s;
}

TEST(FonttoolLoader, CrossReferenceStreamWidths)
{
    // Widths 1 2 1 make 4-byte rows: a type, a 2-byte big-endian offset and a 1-byte generation.
    // Object 0 is free with 255, objects 1 and 2 sit at their offsets, and 3 to 5 are free.
    const std::string mixed = XrefStreamFile("[1 2 1]", [](std::size_t one, std::size_t two) {
        return Bytes({0, 0, 0, 255}) + Bytes({1, unsigned(one >> 8), unsigned(one & 255), 0}) +
               Bytes({1, unsigned(two >> 8), unsigned(two & 255), 0}) + Bytes({0, 0, 0, 0}) + Bytes({0, 0, 0, 0}) +
               Bytes({0, 0, 0, 0});
    });
    PDF pdf;
    ASSERT_TRUE(LoadPdf(pdf, mixed));
    EXPECT_NO_THROW(pdf.trailer.Get("/Root").Resolve().AsName("/Type", "/Catalog"));
    // The loaded /Size is 3, one past the last object in use, not the 7 the stream states.
    EXPECT_EQ(pdf.trailer.Get("/Size").text, "3");

    // Without a type field every entry is free.
    const std::string free = XrefStreamFile("[0 2 0]", [](std::size_t one, std::size_t two) {
        // With widths 0 2 0, each row is just one 2-byte field.
        return Bytes({0, 0}) + Bytes({unsigned(one >> 8), unsigned(one & 255)}) +
               Bytes({unsigned(two >> 8), unsigned(two & 255)});
    });
    PDF none;
    ASSERT_TRUE(LoadPdf(none, free));
    // The catalog reference therefore finds a null object.
    EXPECT_EQ(none.trailer.Get("/Root").target->type, PDF::Type::null);
}

TEST(FonttoolLoader, ReferencesToMissingObjects)
{
    // Never defined: written as null.
    fixtures::PdfBuilder undefined = fixtures::OnePage(kPage);
    // Object 20 is referenced but never defined.
    undefined.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 5 0 R/Contents 6 0 R/Annots 20 0 R>>");
    PDF pdf;
    ASSERT_TRUE(LoadPdf(pdf, undefined.Classic()));
    std::string saved;
    ASSERT_TRUE(pdf.Save(saved));
    EXPECT_NE(saved.find("/Annots null"), std::string::npos);

    // Listed but unreadable: the save stops rather than lose it.
    fixtures::PdfBuilder broken = fixtures::OnePage(kPage);
    broken.Object(3, "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 5 0 R/Contents 6 0 R/Annots 9 0 R>>");
    // Object 9 has a row but its dictionary cannot be parsed; the load succeeds, yet Save throws
    // and the whole run ends with result 4.
    broken.Object(9, "<</A )>>");
    PDF damaged;
    ASSERT_TRUE(LoadPdf(damaged, broken.Classic()));
    std::string partial;
    EXPECT_THROW(damaged.Save(partial), PDF::LogicError);
    EXPECT_EQ(Processed(broken.Classic()), "(result 4)");

    // Listed inside an object stream that is not there.
    const std::string inMissingStream = XrefStreamFile("[1 2 1]", [](std::size_t one, std::size_t) {
        // Row 2 says type 2, in object stream 5 at index 0, while row 5 is free, so the Pages
        // object lies in a stream that does not exist.
        return Bytes({0, 0, 0, 255}) + Bytes({1, unsigned(one >> 8), unsigned(one & 255), 0}) + Bytes({2, 0, 5, 0}) +
               Bytes({0, 0, 0, 0}) + Bytes({0, 0, 0, 0}) + Bytes({0, 0, 0, 0});
    });
    PDF lost;
    ASSERT_TRUE(LoadPdf(lost, inMissingStream));
    EXPECT_THROW(lost.Save(partial), PDF::LogicError);
}

// Declared ahead so that Seen can call it inside its try.
void SeeInto(PDF& pdf, std::string& seen);

// What a reader finds in the Alpha/Bravo document: the text each page shows,
// the annotations of each page and the outline's first title.
std::string Seen(const std::string& bytes)
{
    // Any exception from SeeInto is appended in parentheses, so what was seen before it still
    // shows.
    Diagnostics quiet;
    PDF pdf;
    if (!LoadPdf(pdf, bytes))
        return "(no load)";
    std::string seen;
    try {
        SeeInto(pdf, seen);
    } catch (const std::exception& e) {
        seen += std::string(" (") + e.what() + ")";
    }
    return seen;
}

void SeeInto(PDF& pdf, std::string& seen)
{
    for (const auto& page : corvelle::GetAllPages(pdf)) {
        const PDF::Item& body = page->AsObject();
        std::string content = body.Get("/Contents").Resolve().DecodeStream();
        // Drops the \000 escapes so that rewritten two-byte codes read as the letters they were;
        // the page text is then taken between Td ( and the next ).
        for (std::size_t at; (at = content.find("\\000")) != std::string::npos;)
            content.erase(at, 4);
        const std::size_t open = content.find("Td (");
        seen += "[" + content.substr(open + 4, content.find(')', open) - open - 4);
        if (body.Has("/Annots")) {
            // A reference to an object shows as note plus its /Contents; anything else, such as a
            // reference that resolves to null, is written as is.
            for (const PDF::Item& annot : body.Get("/Annots").AsArray())
                seen += annot.type == PDF::Type::refer && annot.target->type == PDF::Type::object
                            ? " note " + annot.Resolve().Get("/Contents").GetString()
                            : " " + Written(annot);
        }
        seen += "]";
    }
    const PDF::Item& catalog = pdf.trailer.Get("/Root").Resolve();
    if (catalog.Has("/Outlines"))
        seen += " outline " + catalog.Get("/Outlines").Resolve().Get("/First").Resolve().Get("/Title").GetString();
}

TEST(FonttoolLoader, EveryCrossReferenceFormReadsTheSameDocument)
{
    const fixtures::PdfBuilder doc = fixtures::AlphaBravo();
    fixtures::PdfBuilder runs = doc; // number 10 is not listed
    runs.subsections = true;
    // runs writes its cross references in subsections. Objects 11 to 13, the annotation and
    // outline items, are the ones a hybrid file lists only in its stream.
    const std::set<int> annotationAndOutline{11, 12, 13};

    // An update that changes page 2 and the document information, and the
    // document written with those changes from the start.
    const fixtures::PdfBuilder update = fixtures::ChangeBravo({});
    // update holds only the changes, appended later to each form; updated is the document with
    // those changes from the start.
    const fixtures::PdfBuilder updated = fixtures::ChangeBravo(doc);

    // The classic forms give the expected outputs; every other form and every update must write
    // the same bytes.
    const std::string expected = Processed(doc.Classic());
    const std::string expectedUpdate = Processed(updated.Classic());
    EXPECT_EQ(Seen(expected), "[Alpha note Note on Alpha][Bravo] outline Alpha");
    EXPECT_EQ(Seen(expectedUpdate), "[Alpha note Note on Alpha][Bravo Charlie] outline Alpha");
    const struct {
        const char* what;
        std::string bytes;
        const std::string& written;
    } forms[] = {
        {"stream", doc.Compressed(), expected},
        {"stream in subsections", runs.Compressed(), expected},
        {"table in subsections", runs.Classic(), expected},
        {"hybrid", doc.Hybrid(annotationAndOutline), expected},
        {"hybrid, stream in subsections", runs.Hybrid(annotationAndOutline), expected},
        {"table, then a stream", update.Update(doc.Classic(), true), expectedUpdate},
        {"stream, then a stream", update.Update(doc.Compressed(), true), expectedUpdate},
        {"table, then a table", update.Update(doc.Classic(), false), expectedUpdate},
        {"hybrid, then a stream", update.Update(doc.Hybrid(annotationAndOutline), true), expectedUpdate},
        {"two updates", update.Update(update.Update(runs.Compressed(), true), false), expectedUpdate},
    };
    for (const auto& form : forms) {
        const std::string written = Processed(form.bytes);
        // Seen is compared first, so a mismatch prints readable text; the byte comparison follows.
        EXPECT_EQ(Seen(written), Seen(form.written)) << form.what;
        EXPECT_TRUE(written == form.written) << form.what; // the bytes too, without printing them
    }
}

TEST(FonttoolLoader, RowsThatFindAnotherObjectAreRefused)
{
    const auto flawed = [](std::vector<std::pair<int, int>> rows) {
        fixtures::PdfBuilder b = fixtures::AlphaBravo();
        // Each pair (a, b) makes the row of object a point at object b's header, as the messages
        // below show.
        b.rowsFrom = std::move(rows);
        return b;
    };
    const std::set<int> annotationAndOutline{11, 12, 13};
    // In a cross-reference stream the row check gives the same line, but swaps inside an object
    // stream fail on the stream's own numbering. A header generation of 1 against a row of 0 is
    // also refused.
    const struct {
        const char* what;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"contents swapped", flawed({{7, 8}, {8, 7}}).Classic(), "CATCH The row of object 7 finds object 8 0."},
        {"contents repeated", flawed({{8, 7}}).Classic(), "CATCH The row of object 8 finds object 7 0."},
        {"annotation and outline item swapped", flawed({{12, 13}, {13, 12}}).Classic(),
         "CATCH The row of object 12 finds object 13 0."},
        {"contents swapped in a stream", flawed({{7, 8}, {8, 7}}).Compressed(), "CATCH The row of object 7 finds object 8 0."},
        {"annotation and outline item swapped in an object stream", flawed({{12, 13}, {13, 12}}).Compressed(),
         "CATCH Different object number in compressed object-stream"},
        {"pages swapped in a hybrid table", flawed({{3, 15}, {15, 3}}).Hybrid(annotationAndOutline),
         "CATCH The row of object 3 finds object 15 0."},
        {"generation of the header", Replaced(fixtures::AlphaBravo().Classic(), "13 0 obj", "13 1 obj"),
         "CATCH The row of object 13 finds object 13 1."},
    };
    for (const auto& c : cases) {
        Diagnostics diagnostics;
        std::string bytes = c.bytes;
        // Each case ends the run with result 5 and logs exactly that line.
        EXPECT_EQ(corvelle::ProcessPdf(bytes), 5) << c.what;
        EXPECT_EQ(diagnostics.Text(), std::string(c.line) + "\n") << c.what;
    }
}

TEST(FonttoolLoader, PagesThatCannotAllBeFoundRefuseTheSave)
{
    fixtures::PdfBuilder shortTable = fixtures::AlphaBravo();
    shortTable.tableRows = 15; // page 2, object 15, is left out
    fixtures::PdfBuilder directKid = fixtures::AlphaBravo();
    // The second kid is a page dictionary written directly, not a reference.
    directKid.Object(2, "<</Type/Pages/Kids[3 0 R<</Type/Page>>]/Count 2>>");
    for (const std::string& bytes : {shortTable.Classic(), directKid.Classic()}) {
        Diagnostics diagnostics;
        std::string buffer = bytes;
        EXPECT_EQ(corvelle::ProcessPdf(buffer), 5);
        // Both shapes fail while the pages are collected, and the run ends with result 5.
        EXPECT_NE(diagnostics.Text().find("GetAllPages() exception with "), std::string::npos);
    }
}

TEST(FonttoolLoader, AReferenceFindsOnlyItsOwnGeneration)
{
    const std::string annotsOfGeneration1 =
        "<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]/Resources 9 0 R/Contents 7 0 R/Annots[13 1 R]>>";
    fixtures::PdfBuilder other = fixtures::AlphaBravo();
    other.Object(3, annotsOfGeneration1);
    fixtures::PdfBuilder own = other;
    // Annotation 13 is referenced with generation 1. In other its generation stays 0, so the
    // reference finds nothing and SeeInto prints null, while own gives both the row and the header
    // generation 1.
    own.generations[13] = 1;
    const struct {
        const char* what;
        std::string bytes;
        const char* seen;
    } cases[] = {
        {"row and header say 0", other.Classic(), "[Alpha null][Bravo] outline Alpha"},
        {"in an object stream", other.Compressed(), "[Alpha null][Bravo] outline Alpha"},
        {"row and header say 1", own.Classic(), "[Alpha note Note on Alpha][Bravo] outline Alpha"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Seen(Processed(c.bytes)), c.seen) << c.what;
}

TEST(FonttoolLoader, AnEarlierSectionThatCannotBeReadLeavesItsObjectsUnknown)
{
    const std::string file = fixtures::OnePage(kPage).Classic();
    fixtures::PdfBuilder update;
    // The update appends a new object 8 as /Info, with a classic table; previous is the /Prev that
    // points at the original table.
    update.Object(8, "<</Producer(Update)>>");
    update.trailer = "/Info 8 0 R";
    const std::string updated = update.Update(file, false);
    const std::string previous = "/Prev " + std::to_string(file.find("xref\r\n0 "));
    // /Prev is pointed at an object, past the end, or at the update's own table.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"/Prev at an object", Replaced(updated, previous, "/Prev " + std::to_string(file.find("1 0 obj")))},
        {"/Prev beyond the end", Replaced(updated, previous, "/Prev 999999")},
        {"/Prev at the update itself", Replaced(updated, previous, "/Prev " + std::to_string(updated.rfind("xref\r\n8 1")))},
    };
    for (const auto& c : cases) {
        PDF pdf;
        {
            // quiet lasts only for the load, discarding what it logs.
            Diagnostics quiet;
            ASSERT_TRUE(LoadPdf(pdf, c.bytes)) << c.what;
        }
        EXPECT_EQ(pdf.trailer.Get("/Info").Resolve().Get("/Producer").text, "(Update)") << c.what;
        // Objects known only to the lost section, the catalog among them, resolve to null, so Save
        // throws and the run gives 5.
        EXPECT_EQ(pdf.trailer.Get("/Root").target->type, PDF::Type::null) << c.what;
        std::string saved;
        EXPECT_THROW(pdf.Save(saved), PDF::LogicError) << c.what;
        std::string bytes = c.bytes;
        Diagnostics quiet;
        EXPECT_EQ(corvelle::ProcessPdf(bytes), 5) << c.what;
    }
}

TEST(FonttoolLoader, AnUnreadableStreamOfAHybridFileLeavesItsObjectsUnknown)
{
    // The table marks the catalog free; only the stream finds it.
    const std::string hybrid = fixtures::OnePage(kPage).Hybrid({1});
    // stream is the offset of object 10, the cross-reference stream the table names with /XRefStm;
    // the untouched hybrid must convert just as the classic file does.
    const std::size_t stream = hybrid.find("10 0 obj");
    const std::string named = "/XRefStm " + std::to_string(stream);
    ASSERT_EQ(Processed(hybrid), Processed(fixtures::OnePage(kPage).Classic()));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"/XRefStm at an ordinary object", Replaced(hybrid, named, "/XRefStm " + std::to_string(hybrid.find("2 0 obj")))},
        {"/XRefStm at the table", Replaced(hybrid, named, "/XRefStm " + std::to_string(hybrid.rfind("xref\r\n0 ")))},
        {"/XRefStm beyond the end", Replaced(hybrid, named, "/XRefStm 999999")},
    };
    for (const auto& c : cases) {
        PDF pdf;
        {
            Diagnostics quiet;
            ASSERT_TRUE(LoadPdf(pdf, c.bytes)) << c.what;
        }
        // With the stream unreadable, the catalog, which is free in the table, resolves to null.
        EXPECT_EQ(pdf.trailer.Get("/Root").target->type, PDF::Type::null) << c.what;
        std::string saved;
        EXPECT_THROW(pdf.Save(saved), PDF::LogicError) << c.what;
        EXPECT_EQ(Processed(c.bytes), "(result 5)") << c.what;
    }
}

TEST(FonttoolLoader, RowsPastWhatTheFileCanHoldAreRefused)
{
    // Every row stands for an object or a free number, and a file holds
    // fewer objects than bytes.
    const fixtures::PdfBuilder onePage = fixtures::OnePage(kPage);
    const std::string classic = onePage.Classic();
    fixtures::PdfBuilder manyFree = onePage;
    // 1,000 free numbers after the objects still convert while 65,536 are refused; 512 Ki rows of
    // one byte each are refused too.
    manyFree.freeAfter = 1000;
    fixtures::PdfBuilder tooManyFree = onePage;
    tooManyFree.freeAfter = 1 << 16;
    // written holds the expected output, taken from the plain one-page file; 200 sections naming
    // one stream of 2,000 rows convert because the stream is read once.
    const struct {
        const char* what;
        std::string bytes;
        std::string written; // empty: refused
    } cases[] = {
        {"512 Ki rows of one byte", fixtures::OneByteRows(512 << 10), ""},
        {"64 Ki free numbers after the objects", tooManyFree.Compressed(), ""},
        {"1,000 free numbers after the objects", manyFree.Compressed(), Processed(onePage.Compressed())},
        {"200 sections naming a stream of 64 Ki rows", onePage.SectionsNamingOneStream(classic, 200, 1 << 16), ""},
        // Read once; 200 readings of it would pass what the file can hold.
        {"200 sections naming a stream of 2,000 rows", onePage.SectionsNamingOneStream(classic, 200, 2000),
         Processed(classic)},
    };
    for (const auto& c : cases) {
        std::string bytes = c.bytes;
        Diagnostics diagnostics;
        const int result = corvelle::ProcessPdf(bytes);
        // A refused case gives result 5 and the one line; a converted one must equal the plain
        // file's output byte for byte.
        if (c.written.empty()) {
            EXPECT_EQ(result, 5) << c.what;
            EXPECT_EQ(diagnostics.Text(), "CATCH More cross-reference rows than the file can hold.\n") << c.what;
        } else {
            EXPECT_EQ(result, 0) << c.what << ": " << diagnostics.Text();
            EXPECT_TRUE(bytes == c.written) << c.what; // without printing the bytes
        }
    }
}

TEST(FonttoolLoader, RegionsReadOverAndOverAreRefused)
{
    // Rows or object-stream entries that lead into one long region would
    // read it once each; a second reading of the file's worth still
    // converts. None of the objects they list is part of the document.
    using S = fixtures::RereadShape;
    const fixtures::PdfBuilder onePage = fixtures::OnePage(kPage);
    const std::string classic = onePage.Classic();
    const std::string converted = Processed(classic);
    const char* const overlap = "CATCH Objects overlap more than the file can hold.\n";
    // Two rows into a region read it twice and still convert. As many rows as the region holds are
    // refused, except where they start at an unended string or array, which is read once for all
    // rows.
    const struct {
        S shape;
        int rows; // -1: as many as the region has room for
        const char* refused; // the diagnostic, or nothing when it converts
    } cases[] = {
        // Read once for all of their rows.
        {S::rowsAtUnendedString, -1, nullptr},
        {S::rowsAtUnendedArray, -1, nullptr},
        {S::rowsIntoString, -1, overlap},
        {S::rowsIntoString, 2, nullptr},
        {S::rowsIntoArray, -1, overlap},
        {S::rowsIntoDictionary, -1, overlap},
        {S::rowsIntoUnendedStream, -1, overlap},
        {S::rowsAtNestedStreams, -1, overlap},
        {S::rowsAtNestedStreams, 2, nullptr},
        {S::entriesAtOneArray, -1, overlap},
        {S::entriesAtOneArray, 2, nullptr},
        {S::entriesIntoWord, -1, overlap},
        {S::inflatingEntry, -1, "CATCH Object streams inflate to more than the file can hold.\n"},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(fixtures::RereadName(c.shape)) + ", rows " + std::to_string(c.rows);
        // Each shape is built into the classic file with a region of 48 KiB.
        std::string bytes = onePage.Reread(classic, c.shape, 48 << 10, c.rows);
        Diagnostics diagnostics;
        const int result = corvelle::ProcessPdf(bytes);
        if (c.refused) {
            EXPECT_EQ(result, 5) << what;
            EXPECT_EQ(diagnostics.Text(), c.refused) << what;
        } else {
            EXPECT_EQ(result, 0) << what << ": " << diagnostics.Text();
            // converted is the plain classic file's output.
            EXPECT_TRUE(bytes == converted) << what; // without printing the bytes
        }
    }
}

} // namespace
} // namespace fonttool_test

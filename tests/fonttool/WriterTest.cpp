/*
 * Tests how the library writes and saves PDF files: the item writer's separators and line breaks,
 * compaction that drops objects nothing refers to and renumbers the rest, the classic table and
 * trailer that Save writes, and page-tree traversal. Documents are built with PdfBuilder, loaded
 * through LoadPdf and saved; the Saved and PageNames helpers wrap that path.
 */
#include "fonttool/pdf/PageTree.h"
#include "tests/fonttool/PdfFixtures.h"
#include "tests/fonttool/TestSupport.h"

#include <gtest/gtest.h>

namespace fonttool_test {
namespace {

TEST(FonttoolWriter, SeparatorsAndLayout)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"<</Type/Font/Length 12>>", "<</Length 12/Type/Font>>"},
        {"[3 0 R 4 0 R]", "[3 0 R 4 0 R]"},
        {"[/A /B 1 2.5 (s) <41> true [] << >>]", "[/A/B 1 2.5(s)<41>true[]<<>>]"},
        {"<</A<<>>/B 1>>", "<</A<<>>/B 1>>"},
        {"5 0 obj <</A 1>> endobj", "5 0 obj\r\n<</A 1>>\r\nendobj\r\n"},
        {"5 0 obj <</Length 2>>\nstream\nab\nendstream endobj", "5 0 obj\r\n<</Length 2>>\r\nstream\r\nab\r\nendstream\r\nendobj\r\n"},
        {"5 0 obj 1 %c\n2 endobj", "5 0 obj\r\n1\r\n%c\r\n2\r\nendobj\r\n"},
        {"1 -2 /N (x) 3", "1 -2/N(x)3"},
    };
    // Dictionary keys come out sorted ("/Length" before "/Type"). A space is dropped wherever a
    // delimiter already separates two tokens and kept between numbers or keywords. Objects,
    // streams and comments are put on CRLF lines.
    for (const auto& c : cases)
        EXPECT_EQ(Written(Parsed(c.text, PDF::Type::fullload)), c.written) << c.text;
}

// Throws when the bytes do not load, so a test fails there instead of comparing empty output.
std::string Saved(const std::string& bytes)
{
    PDF pdf;
    if (!LoadPdf(pdf, bytes))
        throw std::runtime_error("does not load");
    std::string out;
    pdf.Save(out);
    return out;
}

TEST(FonttoolCompaction, DropsUnreferencedObjectsAndRenumbers)
{
    fixtures::PdfBuilder b;
    b.Object(1, "<</Type/Catalog/Pages 3 0 R>>");
    b.Object(2, "<</Unused true>>");
    b.Object(3, "<</Type/Pages/Kids[]/Count 0/Extra 6 0 R>>");
    b.Object(4, "<</Loop 5 0 R>>");
    b.Object(5, "<</Loop 4 0 R>>");
    b.Object(6, "<</Chain 7 0 R>>");
    b.Object(7, "(end)");
    b.Object(8, "<</Chain 9 0 R>>");
    b.Object(9, "<</Chain 10 0 R>>");
    b.Object(10, "(dropped)");
    // The expectations show objects dropped as long as nothing refers to them: 2 and 8 go, then 9
    // and 10, which only 8 reached. Objects 4 and 5 refer to each other and stay, although the
    // catalog reaches neither. The survivors keep their order under new numbers, so "/Size 7"
    // counts 0 to 6.
    const std::string out = Saved(b.Classic());
    // Kept: 0, 1, 3 -> 2, 4 -> 3, 5 -> 4 (they hold each other), 6 -> 5, 7 -> 6.
    EXPECT_NE(out.find("1 0 obj\r\n<</Pages 2 0 R/Type/Catalog>>"), std::string::npos);
    EXPECT_NE(out.find("2 0 obj\r\n<</Count 0/Extra 5 0 R/Kids[]/Type/Pages>>"), std::string::npos);
    EXPECT_NE(out.find("3 0 obj\r\n<</Loop 4 0 R>>"), std::string::npos);
    EXPECT_NE(out.find("4 0 obj\r\n<</Loop 3 0 R>>"), std::string::npos);
    EXPECT_NE(out.find("5 0 obj\r\n<</Chain 6 0 R>>"), std::string::npos);
    EXPECT_EQ(out.find("(dropped)"), std::string::npos);
    EXPECT_EQ(out.find("/Unused"), std::string::npos);
    EXPECT_NE(out.find("/Size 7"), std::string::npos);
}

TEST(FonttoolCompaction, LongChainsNeitherRecurseNorRepeat)
{
    // Every object refers to the next, and only object 1 has no referrer. Dropping it frees 2, and
    // so on along 200000 links. Nothing is left but one entry, with maxNumber 0 and /Size 1.
    constexpr int kCount = 200000;
    PDF pdf;
    for (int i = 1; i <= kCount; ++i) {
        const auto object = pdf.GetObject(i);
        object->type = PDF::Type::object;
        PDF::Item body(&pdf);
        body.type = PDF::Type::dictionary;
        if (i < kCount) {
            PDF::Item next(&pdf);
            next.type = PDF::Type::refer;
            next.number = i + 1;
            next.target = pdf.GetObject(i + 1);
            body.dict.emplace("/Next", std::move(next));
        }
        object->items.push_back(std::move(body));
    }
    pdf.trailer.type = PDF::Type::dictionary;
    // /Size comes from a parsed integer item, so it has the integer type that Compact checks.
    pdf.trailer.dict.emplace("/Size", Parsed("1", PDF::Type::fullload).items.at(0));
    pdf.Compact();
    EXPECT_EQ(pdf.objects.size(), 1u);
    EXPECT_EQ(pdf.trailer.Get("/Size").text, "1");
    EXPECT_EQ(pdf.maxNumber, 0);
}

TEST(FonttoolCompaction, TrailerChecks)
{
    const struct {
        const char* trailer;
        const char* message;
    } cases[] = {
        {"[1]", "PDF::Save(): Bad type of trailer."},
        {"<</Root 1 0 R>>", "PDF::Save(): trailer has not size."},
        {"<</Size(9)>>", "PDF::Save(): Size in trailer is NOT integer."},
    };
    // Compact checks that the trailer is a dictionary, that it has /Size and that /Size is an
    // integer. The messages name PDF::Save().
    for (const auto& c : cases) {
        PDF pdf;
        corvelle::Input in{std::string_view(c.trailer)};
        PDF::Item parsed(&pdf);
        parsed.Parse(PDF::Type::fullload, in);
        pdf.trailer = parsed.items.at(0);
        try {
            pdf.Compact();
            ADD_FAILURE() << c.trailer;
        } catch (const PDF::LogicError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(FonttoolSave, CrossReferenceTableAndTrailer)
{
    fixtures::PdfBuilder b = fixtures::OnePage("BT ET");
    b.trailer += "/Prev 12/XRefStm 34/Index[0 9]/ID[<01><02>]";
    // Of the added trailer entries, only /ID is still in the saved trailer.
    const std::string out = Saved(b.Classic());

    ASSERT_EQ(out.rfind("%%EOF\r\n"), out.size() - 7);
    const std::size_t startxref = out.rfind("startxref\r\n");
    // The offset follows "startxref\r\n", which is 11 bytes. The section must begin "xref\r\n0
    // 9\r\n", one subsection of nine rows.
    const std::size_t xref = std::stoul(out.substr(startxref + 11));
    ASSERT_EQ(out.compare(xref, 10, "xref\r\n0 9\r\n", 10), 0);
    const std::size_t table = xref + 11;
    EXPECT_EQ(out.substr(table, 20), "0000000000 65535 f\r\n");
    // Each row is 20 bytes: a ten-digit offset, then " 00000 n" and CRLF. Its offset must point at
    // "n 0 obj".
    for (int n = 1; n < 9; ++n) {
        const std::string line = out.substr(table + 20 * static_cast<std::size_t>(n), 20);
        EXPECT_EQ(line.substr(10), " 00000 n\r\n");
        const std::size_t offset = std::stoul(line.substr(0, 10));
        EXPECT_EQ(out.substr(offset, std::to_string(n).size() + 6), std::to_string(n) + " 0 obj");
    }
    const std::size_t trailer = table + 20 * 9;
    EXPECT_EQ(out.substr(trailer, startxref - trailer),
              "trailer\r\n<</ID[<01><02>]/Info 8 0 R/Root 1 0 R/Size 9>>\r\n");
    EXPECT_EQ(out.substr(0, 10), "%PDF-1.4\r\n");

    // Loading and saving a saved file gives the same bytes again.
    EXPECT_EQ(Saved(out), out);
}

// A page tree: root Pages with kids (Pages with kids p1, p2) and p3.
fixtures::PdfBuilder Tree(const std::string& innerKids, const std::string& rootKids)
{
    fixtures::PdfBuilder b;
    b.Object(1, "<</Type/Catalog/Pages 2 0 R>>");
    b.Object(2, "<</Type/Pages/Kids[" + rootKids + "]/Count 3>>");
    b.Object(3, "<</Type/Pages/Kids[" + innerKids + "]/Count 2>>");
    b.Object(4, "<</Type/Page/Name/p1>>");
    b.Object(5, "<</Type/Page/Name/p2>>");
    b.Object(6, "<</Type/Page/Name/p3>>");
    return b;
}

std::string PageNames(const std::string& bytes, std::string* log = nullptr)
{
    // The diagnostic lines are captured for the whole load and traversal; they are copied out only
    // when a log is asked for.
    Diagnostics diagnostics;
    PDF pdf;
    if (!LoadPdf(pdf, bytes))
        return "(no load)";
    std::string names;
    for (const auto& page : corvelle::GetAllPages(pdf))
        names += page->AsObject().Get("/Name").text;
    if (log)
        *log = diagnostics.Text();
    return names;
}

TEST(FonttoolPageTree, BreadthFirstAndGuardedAgainstLoops)
{
    // Pages come breadth-first: the root's kids are node 3 and p3, so p3 comes before p1 and p2
    // from node 3. Kids that loop back to an ancestor or repeat a page yield each page once.
    EXPECT_EQ(PageNames(Tree("4 0 R 5 0 R", "3 0 R 6 0 R").Classic()), "/p3/p1/p2");
    // Kids leading back to an ancestor, and a page listed twice.
    EXPECT_EQ(PageNames(Tree("4 0 R 2 0 R 5 0 R 4 0 R", "3 0 R 6 0 R 3 0 R").Classic()), "/p3/p1/p2");

    std::string log;
    // An inline dictionary among the kids throws, and the exception is logged. Only /p3, reached
    // before that node, is returned.
    EXPECT_EQ(PageNames(Tree("4 0 R <</Type/Page>> 5 0 R", "6 0 R 3 0 R").Classic(), &log), "/p3");
    EXPECT_EQ(log, "GetAllPages() exception with Not PDF::Type refer..\n");
    // The catalog listed as a kid is neither Pages nor Page, so it fails as an unknown item.
    EXPECT_EQ(PageNames(Tree("4 0 R", "6 0 R 1 0 R").Classic(), &log), "/p3");
    EXPECT_EQ(log, "GetAllPages() exception with Unknown item in /Kids.\n");
}

} // namespace
} // namespace fonttool_test

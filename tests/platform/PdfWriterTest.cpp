/*
 * Tests for the PDF writer, run end to end. Most fixture tests call Open, which sets up a
 * document, a loaded font and one A4 page. They then make writer calls and call Close, which ends
 * the page and the document and reads the file back through PdfProbe, so the assertions check run
 * positions, decoded text, font objects and image uses as they came out in the file. Some tests
 * also check the file with qpdf and poppler tools, or the widths and coverage against a system
 * CMap file, and skip when those are absent. Table, option-list and font-metric tests use those
 * classes directly, without a writer.
 */
#include "platform/base/Utf.h"
#include "platform/pdf/FontSet.h"
#include "platform/pdf/OptionList.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfWriter.h"
#include "platform/pdf/Table.h"
#include "tests/platform/PdfProbe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

using pdf::OptionList;
using pdf::PdfError;
using pdf::PdfWriter;

namespace {

// Open passes this name to LoadFont, and every text flow repeats it as fontname=. A different
// name, such as fonts/other, fails to load in the error-policy test.
constexpr const char* kFont = "fonts/msgothic";

// Reads the whole file as bytes. When the file cannot be opened, the result is an empty string
// rather than an exception.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Searches PATH for the program. The tests that shell out use this to skip instead of failing on
// machines without the tool.
bool HaveTool(const char* name) { return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty(); }

// A fresh folder per test, with a document open on one A4 page.
class PdfWriterTest : public ::testing::Test {
protected:
    // Only the output path is fixed here. No file exists until EndDocument writes one, which the
    // untouched-file test depends on.
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("out.pdf")).toStdString();
    }

    // Must run before any call that needs a page or a current font. Close assumes the page opened
    // here, or a later one, is still open.
    void Open()
    {
        // Set before BeginDocument so that a failing open or font load returns -1 and the ASSERTs
        // below report it, instead of an exception ending the test.
        writer_.SetOption("errorpolicy=return");
        // BeginDocument returns 1 on success. The second argument is an empty option list.
        ASSERT_EQ(writer_.BeginDocument(path_, ""), 1);
        font_ = writer_.LoadFont(kFont, "unicode", "");
        ASSERT_GE(font_, 0);
        // The sizes are A4 in points. Each new page needs SetFont again, because the current font
        // does not carry over from the previous page.
        writer_.BeginPage(595, 842, "");
        writer_.SetFont(font_, 12);
    }

    // Ends the page and the document and reads the file back.
    const PdfProbe& Close()
    {
        // Ends whichever page is open. A test that has already called EndPage must begin another
        // page before calling Close.
        writer_.EndPage("");
        writer_.EndDocument("");
        // EXPECT rather than ASSERT, so the probe is still returned after a failed load. Its pages
        // are then empty, and the later at() calls fail the test.
        EXPECT_TRUE(probe_.Load(path_));
        return probe_;
    }

    // A path inside the temporary folder, used for second output files, images, and a folder that
    // does not exist.
    std::string Folder(const char* name) const { return dir_.filePath(QString::fromLatin1(name)).toStdString(); }

    // Removed together with its contents when the fixture is destroyed, so every test starts from
    // an empty folder.
    QTemporaryDir dir_;
    std::string path_;
    PdfWriter writer_;
    // Stays -1 until Open loads the font. Tests that skip Open must not rely on it.
    int font_ = -1;
    // Close returns a reference to this member, so the probe stays valid until the test ends.
    PdfProbe probe_;
};

// --- option lists --------------------------------------------------------------

TEST(PdfOptionListTest, ReadsTheFormsTheReportUses)
{
    // One list covering the forms used: percentages, nested lists in braces, brace lists of
    // numbers, and double braces grouping a value that contains a blank.
    const OptionList list = OptionList::Parse(
        "colwidth=17% textflow=3 fittextflow={verticalalign=center} margin=3 boxsize={495.0 26} "
        "searchpath={{Temp} {a b}} fittextline={position={left center} font=0 fontsize=12} leading=140%");
    // A percentage keeps its written number, 17 rather than 0.17, and sets a separate percent
    // flag.
    EXPECT_EQ(list.LengthValue("colwidth")->value, 17);
    EXPECT_TRUE(list.LengthValue("colwidth")->percent);
    EXPECT_EQ(list.Integer("textflow"), 3);
    EXPECT_EQ(list.Nested("fittextflow")->Text("verticalalign"), "center");
    // A brace list splits at blanks and keeps each item as written text, so "495.0" is not
    // reformatted.
    EXPECT_EQ(list.List("boxsize"), (std::vector<std::string>{"495.0", "26"}));
    // Inner braces keep "a b" together as a single item of the outer list.
    EXPECT_EQ(list.List("searchpath"), (std::vector<std::string>{"Temp", "a b"}));
    const OptionList line = *list.Nested("fittextline");
    // Text on a braced value returns the inner text unsplit, blank included.
    EXPECT_EQ(line.Text("position"), "left center");
    EXPECT_EQ(line.Number("fontsize"), 12);
    EXPECT_TRUE(list.LengthValue("leading")->percent);
    EXPECT_TRUE(OptionList::Parse("").Empty());
    // A key given twice keeps the later value.
    EXPECT_EQ(OptionList::Parse("a=1 a=2").Integer("a"), 2);
}

TEST(PdfOptionListTest, RejectsMalformedLists)
{
    // A bare key, unbalanced braces, a blank after '=', an empty key, and a trailing word without
    // '=' all make Parse itself throw.
    for (const char* bad : {"colwidth", "a={b", "a=b}", "a= b", "=3", "x={1} y"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(OptionList::Parse(bad), PdfError);
    }
    // These lists parse fine. Only the typed getter throws, when the text does not convert to its
    // type.
    EXPECT_THROW(OptionList::Parse("fontsize=twelve").Number("fontsize"), PdfError);
    EXPECT_THROW(OptionList::Parse("fakebold=yes").Bool("fakebold"), PdfError);
    EXPECT_THROW(OptionList::Parse("colspan=1.5").Integer("colspan"), PdfError);
    // AllowOnly throws for any key outside the given set, which is how unknown options are caught.
    EXPECT_THROW(OptionList::Parse("fontsize=12 bogus=1").AllowOnly({"fontsize"}), PdfError);
}

// --- documents ------------------------------------------------------------------

TEST_F(PdfWriterTest, ChecksOutWithTheStandardTools)
{
    Open();
    writer_.SetInfo("Creator", "abc");
    writer_.SetInfo("Title", "Report");
    // With no boxsize, the point given is the start of the baseline.
    writer_.FitTextLine("名前: 山田 太郎 (45)", 50, 800, "");
    writer_.EndPage("");
    writer_.BeginPage(595, 842, "");
    writer_.SetFont(font_, 12);
    // The per-call options set bold and size for this line only. The probe reads both back from
    // the second page.
    writer_.FitTextLine("２ページ目 page two", 50, 800, "fakebold=true fontsize=14");
    const PdfProbe& probe = Close();

    ASSERT_EQ(probe.pages.size(), 2u);
    // Text adds a line break after the last run too, so a single line ends in '\n'.
    EXPECT_EQ(probe.pages[0].Text(), "名前: 山田 太郎 (45)\n");
    EXPECT_TRUE(probe.pages[1].runs.at(0).bold);
    EXPECT_EQ(probe.pages[1].runs.at(0).size, 14);
    // Reference reads the object number written after "/Info " in the trailer, and Dictionary
    // returns that object's text.
    const std::string info = probe.Dictionary(PdfProbe::Reference(probe.trailer, "Info"));
    EXPECT_NE(info.find("/Creator (abc)"), std::string::npos);
    EXPECT_NE(info.find("/Title (Report)"), std::string::npos);
    // The writer adds a Producer entry of its own even though the test never set one.
    EXPECT_NE(info.find("/Producer ("), std::string::npos);
    // The font tool needs a resource object of its own per page, and fonts by reference.
    for (const auto& page : probe.pages) {
        const std::string dictionary = probe.Dictionary(page.object);
        EXPECT_GT(PdfProbe::Reference(dictionary, "Resources"), 0);
        EXPECT_GT(PdfProbe::Reference(dictionary, "Contents"), 0);
    }

    // The earlier checks run even when the tools are absent. Only the external checks below are
    // skipped.
    if (!HaveTool("qpdf") || !HaveTool("pdftotext") || !HaveTool("pdffonts"))
        GTEST_SKIP() << "qpdf or poppler-utils not installed";
    std::string out;
    // qpdf exits 0 only when it finds no structural problem. Its output is printed on failure.
    EXPECT_EQ(RunTool("qpdf", {"--check", path_}, &out), 0) << out;
    // The "-" argument sends the extracted text to standard output. Finding the typed strings
    // there shows that the ToUnicode maps are read correctly by a third-party reader.
    EXPECT_EQ(RunTool("pdftotext", {"-enc", "UTF-8", path_, "-"}, &out), 0);
    EXPECT_NE(out.find("名前: 山田 太郎 (45)"), std::string::npos) << out;
    EXPECT_NE(out.find("２ページ目 page two"), std::string::npos) << out;
    EXPECT_EQ(RunTool("pdffonts", {path_}, &out), 0);
    // pdffonts lists each font's base name and type, which must match what the font dictionaries
    // declare.
    EXPECT_NE(out.find("MS-Gothic"), std::string::npos) << out;
    EXPECT_NE(out.find("Type 1"), std::string::npos) << out;
}

TEST_F(PdfWriterTest, SameCallsGiveTheSameBytes)
{
    // Each call builds a fresh writer and writes to a different path. Equal bytes therefore mean
    // the file holds nothing that varies between runs, such as a time stamp, an ID or the output
    // path.
    auto write = [&](const std::string& path) {
        PdfWriter writer;
        writer.BeginDocument(path, "");
        const int font = writer.LoadFont(kFont, "unicode", "");
        writer.BeginPage(595, 842, "");
        writer.SetFont(font, 12);
        const int flow = writer.CreateTextflow("同じ内容 same", "fontname=fonts/msgothic encoding=unicode fontsize=12");
        writer.FitTextflow(flow, 50, 20, 545, 800, "");
        writer.EndPage("");
        writer.EndDocument("");
        return ReadFile(path);
    };
    EXPECT_EQ(write(Folder("a.pdf")), write(Folder("b.pdf")));
}

TEST_F(PdfWriterTest, NothingIsWrittenUntilTheDocumentEnds)
{
    {
        // A file with known content stands in the place where the writer will write.
        QFile old(QString::fromStdString(path_));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old report");
    }
    {
        // The writer is destroyed at the end of this block without EndDocument.
        PdfWriter writer;
        ASSERT_EQ(writer.BeginDocument(path_, ""), 1);
        writer.BeginPage(595, 842, "");
        // abandoned: no EndDocument
    }
    // The old content must survive both BeginDocument and the abandoned writer.
    EXPECT_EQ(ReadFile(path_), "old report");
    // Exactly one file in the folder means no temporary or partial file was left beside the old
    // one.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(PdfWriterTest, LoadingFailuresReturnMinusOneOnlyUnderTheReturnPolicy)
{
    // The parent folder does not exist, so the file cannot be created.
    const std::string unwritable = Folder("missing-folder/out.pdf");
    {
        // Under the default error policy, the three loading calls throw.
        PdfWriter writer;
        EXPECT_THROW(writer.BeginDocument(unwritable, ""), PdfError);
        EXPECT_THROW(writer.LoadImage("auto", "nothing.png", ""), PdfError);
        EXPECT_THROW(writer.LoadFont("fonts/other", "unicode", ""), PdfError);
    }
    PdfWriter writer;
    writer.SetOption("errorpolicy=return");
    // After errorpolicy=return, the same failures return -1, and so does an empty path.
    EXPECT_EQ(writer.BeginDocument(unwritable, ""), -1);
    EXPECT_EQ(writer.BeginDocument("", ""), -1);
    EXPECT_EQ(writer.LoadImage("auto", "nothing.png", ""), -1);
    // LastErrorMessage is set after a returned failure, so callers can still learn the reason.
    EXPECT_FALSE(writer.LastErrorMessage().empty());
    EXPECT_EQ(writer.LoadFont("fonts/other", "unicode", ""), -1);
    // This font loads under "unicode" (see Open), but the "winansi" encoding is refused.
    EXPECT_EQ(writer.LoadFont(kFont, "winansi", ""), -1);
    // Other failures still throw, naming the operation.
    try {
        // No document is open, which is a scope error. The return policy does not cover it, so it
        // throws and names the operation in the form the option lists use.
        writer.FitTextLine("x", 0, 0, "");
        FAIL();
    } catch (const PdfError& error) {
        EXPECT_EQ(error.Operation(), "fit_textline");
        EXPECT_EQ(error.Number(), PdfError::kScope);
    }
}

TEST_F(PdfWriterTest, MisuseThrowsTypedErrors)
{
    Open();
    // An unknown option name makes the call throw, even though fontsize is valid.
    EXPECT_THROW(writer_.FitTextLine("x", 0, 0, "fontsize=12 colour=red"), PdfError);
    // A hex colour with five digits is refused.
    EXPECT_THROW(writer_.FitTextLine("x", 0, 0, "fillcolor=#12345"), PdfError);
    // 99 is not the handle of any flow made here.
    EXPECT_THROW(writer_.FitTextflow(99, 0, 0, 10, 10, ""), PdfError);
    // A flow without fontname has no font to measure with, even though a current font is set on
    // the page.
    EXPECT_THROW(writer_.CreateTextflow("x", "fontsize=12"), PdfError); // no font
    EXPECT_THROW(writer_.CreateTextflow("x", "fontname=fonts/msgothic fontsize=12 begoptlistchar=<"), PdfError);
    // Table handle -1 starts a new table, but cell text without a fittextline font cannot be set.
    EXPECT_THROW(writer_.AddTableCell(-1, 1, 1, "text without font", ""), PdfError);
    EXPECT_THROW(writer_.SetColor("stroke", "rgb", 1, 0, 0, 0), PdfError);
    EXPECT_THROW(writer_.BeginPage(595, 842, ""), PdfError); // one page at a time
    EXPECT_THROW(writer_.EndDocument(""), PdfError);         // page still open
    writer_.EndPage("");
    // Path operations need an open page.
    EXPECT_THROW(writer_.MoveTo(1, 1), PdfError);
    // The document ends normally. Close is not called, so this file is never probed.
    writer_.EndDocument("");
}

// --- text lines ---------------------------------------------------------------------

TEST_F(PdfWriterTest, TextLinesSitInTheirBoxes)
{
    struct Case {
        const char* text;
        const char* options;
        double x, y; // expected start and baseline for a line fitted at 50, 100
        double size;
    };
    // Lines fitted at 50, 100. With a box, position picks the corner or centre, and "top" puts the
    // baseline at 100 + 26 - 10.308 = 115.692. "AB" is 12 wide at 12 points, so right gives 50 +
    // 495 - 12 = 533 and center gives 50 + (495 - 12) / 2 = 291.5. For "日本" (24 wide) in {100 20},
    // x is 50 + (100 - 24) / 2 = 88 and y is 100 + (20 - 10.308) / 2 = 104.846.
    const Case cases[] = {
        {"AB", "", 50, 100, 12},                                        // baseline at the point
        {"AB", "fontsize=14", 50, 100, 14},                             // size only changes
        {"AB", "boxsize={495.0 26} position={left top}", 50, 115.692, 12}, // 26 - 0.859 * 12
        {"AB", "boxsize={495.0 26} position={right top}", 533, 115.692, 12},
        {"AB", "boxsize={495.0 26} position={center top}", 291.5, 115.692, 12},
        {"AB", "boxsize={495.0 16} position={right bottom} fontsize=12", 533, 100, 12},
        {"日本", "boxsize={100 20} position=center", 88, 104.846, 12},
        {"あいうえお", "boxsize={30 20} position={left bottom}", 50, 100, 6}, // 60 wide: set at half size
    };
    Open();
    // Every case uses the same reference point. Each line is one run, drawn in case order, so
    // runs[i] matches cases[i].
    for (const Case& c : cases)
        writer_.FitTextLine(c.text, 50, 100, c.options);
    const PdfProbe& probe = Close();
    const auto& runs = probe.pages.at(0).runs;
    ASSERT_EQ(runs.size(), std::size(cases));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].options);
        EXPECT_EQ(runs[i].text, cases[i].text);
        // Positions are written as decimals, so they are compared within 0.001 rather than
        // exactly.
        EXPECT_NEAR(runs[i].x, cases[i].x, 0.001);
        EXPECT_NEAR(runs[i].y, cases[i].y, 0.001);
        EXPECT_NEAR(runs[i].size, cases[i].size, 0.001);
    }
}

TEST_F(PdfWriterTest, TextLinesUseTheCurrentFontUnlessTheyNameOne)
{
    // Open is not used, so no current font is set before the first FitTextLine.
    writer_.BeginDocument(path_, "");
    const int font = writer_.LoadFont(kFont, "unicode", "");
    // Loading the same font with the same encoding again returns the existing handle rather than a
    // second font.
    EXPECT_EQ(writer_.LoadFont(kFont, "unicode", ""), font); // loaded once
    writer_.BeginPage(595, 842, "");
    EXPECT_THROW(writer_.FitTextLine("x", 0, 0, ""), PdfError); // no current font yet
    // A font= option supplies the font for this line alone. fillcolor #FF0000 is written as the
    // operands "1 0 0".
    writer_.FitTextLine("named", 10, 10, "font=" + std::to_string(font) + " fontsize=9 fillcolor=#FF0000");
    // This SetFont applies to the first page only. The second page below throws again until it
    // gets its own.
    writer_.SetFont(font, 12);
    writer_.EndPage("");
    writer_.BeginPage(595, 842, "");
    EXPECT_THROW(writer_.FitTextLine("x", 0, 0, ""), PdfError); // every page sets its font again
    writer_.SetFont(font, 12);
    writer_.FitTextLine("x", 0, 0, "");
    const PdfProbe& probe = Close();
    EXPECT_EQ(probe.pages[0].runs.at(0).size, 9);
    EXPECT_EQ(probe.pages[0].runs.at(0).fill, "1 0 0");
}

// --- text flows -----------------------------------------------------------------

TEST_F(PdfWriterTest, TextFlowsBreakLinesAndContinueInTheNextBox)
{
    Open();
    const std::string options = "fontname=fonts/msgothic encoding=unicode fontsize=10";
    // Ten full-width characters in a box five wide: two lines of 10 points each.
    const int flow = writer_.CreateTextflow("あいうえおかきくけこ", options);
    // Laid out blind: measured, nothing placed.
    EXPECT_EQ(writer_.FitTextflow(flow, 100, 0, 150, 800, "blind=true"), "_stop");
    EXPECT_DOUBLE_EQ(writer_.InfoTextflow(flow, "textheight"), 20);
    // The box is 15 high, so it holds one 10-point line. textheight reports only what this fit
    // placed.
    EXPECT_EQ(writer_.FitTextflow(flow, 100, 500, 150, 515, ""), "_boxfull");
    EXPECT_DOUBLE_EQ(writer_.InfoTextflow(flow, "textheight"), 10);
    EXPECT_EQ(writer_.FitTextflow(flow, 100, 300, 150, 315, ""), "_stop");
    EXPECT_DOUBLE_EQ(writer_.InfoTextflow(flow, "textheight"), 10);
    // A flow that has been used up returns "_stop" again rather than an error.
    EXPECT_EQ(writer_.FitTextflow(flow, 100, 300, 150, 315, ""), "_stop"); // nothing left
    writer_.DeleteTextflow(flow);
    // Deleting a flow frees its handle, and any later use throws.
    EXPECT_THROW(writer_.InfoTextflow(flow, "textheight"), PdfError);

    // A box lower than one line places nothing; a later, larger box gets it all.
    const int tall = writer_.CreateTextflow("高い", "fontname=fonts/msgothic encoding=unicode fontsize=24");
    // A box 20 high cannot hold one 24-point line. Nothing is placed or used up, so the 30-high
    // box below receives the whole text.
    EXPECT_EQ(writer_.FitTextflow(tall, 100, 200, 545, 220, ""), "_boxempty");
    EXPECT_EQ(writer_.FitTextflow(tall, 100, 100, 545, 130, ""), "_stop");

    const PdfProbe& probe = Close();
    const auto& runs = probe.pages[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "あいうえお");
    // The first baseline sits one ascent below the box top: 0.859 × 10 = 8.59 points under 515.
    EXPECT_NEAR(runs[0].y, 515 - 8.59, 0.001);
    EXPECT_EQ(runs[1].text, "かきくけこ");
    EXPECT_NEAR(runs[1].y, 315 - 8.59, 0.001);
    EXPECT_EQ(runs[2].text, "高い");
    EXPECT_NEAR(runs[2].y, 130 - 0.859 * 24, 0.001);
}

TEST_F(PdfWriterTest, TextFlowLineBreaking)
{
    // Each case's expected lines, in order, with empty lines written as "".
    struct Case {
        const char* text;
        double width; // at 10 points: half-width 5, full-width 10
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"hello world foo", 60, {"hello world", "foo"}},            // breaks at blanks, blank dropped
        {"abcdefghij", 30, {"abcdef", "ghij"}},                      // a word longer than the box is cut
        {"あいうえ。", 40, {"あいう", "え。"}},                       // 。 never starts a line
        {"一行目\r\n二行目\n\n四", 200, {"一行目", "二行目", "", "四"}}, // breaks from the text, empty line kept
        {"BMI指数です", 40, {"BMI指数", "です"}},                    // breaks next to full-width characters
        {"  字下げ", 200, {"  字下げ"}},                              // leading blanks of a paragraph stay
    };
    Open();
    double top = 800;
    // Each flow gets its own band 100 high, with bands stacked down from 800. The runs can then be
    // told apart by their baselines.
    for (const Case& c : cases) {
        const int flow = writer_.CreateTextflow(c.text, "fontname=fonts/msgothic encoding=unicode fontsize=10");
        EXPECT_EQ(writer_.FitTextflow(flow, 50, top - 100, 50 + c.width, top, ""), "_stop");
        top -= 100;
    }
    const PdfProbe& probe = Close();
    std::vector<std::string> seen;
    double lastTop = 800;
    std::size_t next = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> got;
        std::vector<double> baselines;
        // Takes the runs whose baseline lies inside the current band. This depends on the runs
        // coming out in case order and line order.
        for (; next < probe.pages[0].runs.size() && probe.pages[0].runs[next].y > lastTop - 100; ++next) {
            const auto& run = probe.pages[0].runs[next];
            // A line may arrive as more than one run, so runs with the same baseline are joined
            // into one line before comparing.
            if (!baselines.empty() && run.y == baselines.back()) {
                got.back() += run.text;
            } else {
                got.push_back(run.text);
                baselines.push_back(run.y);
            }
        }
        // Empty lines draw nothing: compare the non-empty ones and their baselines.
        std::vector<std::string> expected;
        for (const std::string& line : c.lines) {
            if (!line.empty())
                expected.push_back(line);
        }
        EXPECT_EQ(got, expected);
        // Only the case with an empty line has four expected lines. Its drawn lines "二行目" and "四"
        // lie two 10-point lines apart.
        if (c.lines.size() == 4 && baselines.size() == 3) {
            EXPECT_NEAR(baselines[1] - baselines[2], 20, 0.001); // the empty line keeps its height
        }
        lastTop -= 100;
    }
}

TEST_F(PdfWriterTest, TextFlowStylesAlignmentAndLeading)
{
    Open();
    // The "\n" ends the first line. Fake bold and blue apply to the text given here.
    const int flow = writer_.CreateTextflow(
        "見出し:\n", "fontname=fonts/msgothic encoding=unicode fontsize=12 leading=140% fakebold=true fillcolor=#0000FF");
    // AddTextflow appends to the same flow and returns its handle. Options not named again, here
    // the fill colour, carry over to the added text.
    EXPECT_EQ(writer_.AddTextflow(flow, "本文", "fakebold=false"), flow);
    EXPECT_EQ(writer_.FitTextflow(flow, 50, 20, 545, 800, ""), "_stop");
    // Two lines of 16.8 (140 % of 12), the extra 4.8 split above and below each.
    EXPECT_NEAR(writer_.InfoTextflow(flow, "textheight"), 2 * 16.8, 0.001);

    const int centred = writer_.CreateTextflow("中央", "fontname=fonts/msgothic encoding=unicode fontsize=12 alignment=center");
    // verticalalign is a fit option, while alignment belongs to the flow itself.
    writer_.FitTextflow(centred, 50, 100, 150, 200, "verticalalign=center");
    const int right = writer_.CreateTextflow("右 ", "fontname=fonts/msgothic encoding=unicode fontsize=12 alignment=right");
    writer_.FitTextflow(right, 50, 100, 150, 200, "");
    const PdfProbe& probe = Close();
    const auto& runs = probe.pages[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "見出し:");
    EXPECT_TRUE(runs[0].bold);
    EXPECT_EQ(runs[0].fill, "0 0 1");
    EXPECT_EQ(runs[1].text, "本文");
    EXPECT_FALSE(runs[1].bold);
    EXPECT_EQ(runs[1].fill, "0 0 1"); // kept: only fakebold changed
    // Consecutive baselines of the flow lie one leading apart.
    EXPECT_NEAR(runs[0].y - runs[1].y, 16.8, 0.001);
    // The first baseline is 800, minus half the extra leading (2.4), minus the ascent at 12 points
    // (10.308).
    EXPECT_NEAR(runs[0].y, 800 - 2.4 - 10.308, 0.001);
    EXPECT_NEAR(runs[2].x, 88, 0.001);                      // (100 - 24) / 2 from the left
    EXPECT_NEAR(runs[2].y, 150 - 6 + 1.692, 0.001);         // em box centred in the 100-point box
    EXPECT_NEAR(runs[3].x, 150 - 12, 0.001);                // trailing blank not counted
}

// Typed text prints as the converted font shows it: a code its CMap lacks
// would make a viewer lose its place in the rest of the string, so such a
// character prints as 〓, measured as it is drawn.
TEST_F(PdfWriterTest, TypedTextPrintsWhatTheConvertedFontShows)
{
    struct Case {
        const char* name;
        std::string typed;
        std::string shown;
    };
    // Variation selectors are dropped, and a combining voiced mark joins its base. Tabs and line
    // breaks become blanks. Characters the font cannot show become 〓, one per character, so a
    // malformed byte or a control code also gives one 〓. Compatibility ideographs either stay as
    // typed or are replaced by a form the font has.
    const Case cases[] = {
        {"ideographic variation sequence", "葛\U000E0100城", "葛城"},
        {"standard variation selector", "A\uFE0Fあ", "Aあ"},
        {"combining voiced mark composed", "か\u3099き", "がき"},
        {"Hangul, Thai, Arabic", "Hangul 한국 ไทย عر end", "Hangul 〓〓 〓〓〓 〓〓 end"},
        {"emoji, mathematical letter, replacement character", "😀𝔸\uFFFD!", "〓〓〓!"},
        {"malformed UTF-8", "a\xFF" "b", "a〓b"},
        {"control code", "a\x07" "b", "a〓b"},
        {"tab", "a\tb", "a b"},
        {"line breaks on one line", "山田\r\n太郎\n!", "山田 太郎 !"},
        {"kanji beyond the basic plane", "𩸽と鮭", "𩸽と鮭"},
        {"characters the converted report cannot draw", "令和は㋿⚽", "令和は〓〓"},
        {"compatibility ideographs as typed", "\uFA10本 \uFA19田", "\uFA10本 \uFA19田"},
        {"a compatibility ideograph the font lacks in its unified form", "\uF900", "\u8C48"},
        {"standardized variants of compatibility ideographs", "塚\uFE00 逸\uFE01 漢\uFE01 \uFA10\uFE00",
         "\uFA10 \uFA67 漢 \uFA10"},
    };
    Open();
    double y = 800;
    for (const Case& c : cases) {
        // Each line is set flush right in a 495-wide box, so any width measured differently from
        // what was drawn shows up as a shifted right edge.
        writer_.FitTextLine(c.typed, 50, y, "boxsize={495 20} position={right bottom}");
        // Each line goes 20 points below the previous one, so the run order matches the case
        // order.
        y -= 20;
    }
    const PdfProbe& probe = Close();
    const auto& runs = probe.pages[0].runs;
    ASSERT_EQ(runs.size(), std::size(cases));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(runs[i].text, cases[i].shown);
        // 50 + 495 = 545 is the box's right edge. This holds only if the run's width was measured
        // from the substituted text.
        EXPECT_NEAR(runs[i].x + runs[i].width, 545, 0.001); // measured as drawn: flush right
    }
}

TEST_F(PdfWriterTest, ATabIsABlankForMeasuringBreakingAndDrawing)
{
    Open();
    // At 10 points each letter is 5 wide: "epsilon lambda" (70) does not fit 50.
    const int flow =
        writer_.CreateTextflow("epsilon\tlambda\tmu", "fontname=fonts/msgothic encoding=unicode fontsize=10");
    // "epsilon" is 35 wide and fits. Adding the tab and "lambda" makes 70, so the line breaks at
    // the tab. "lambda mu" is 45 wide, which fits on the second line.
    EXPECT_EQ(writer_.FitTextflow(flow, 50, 600, 100, 800, ""), "_stop");
    const PdfProbe& probe = Close();
    std::vector<std::string> lines;
    for (const auto& run : probe.pages[0].runs)
        lines.push_back(run.text);
    // In the drawn text, the tab that stays within the line is printed as a plain blank.
    EXPECT_EQ(lines, (std::vector<std::string>{"epsilon", "lambda mu"}));
}

// --- fonts ------------------------------------------------------------------------

TEST_F(PdfWriterTest, MoreThan256CharactersSpreadOverFontObjects)
{
    Open();
    std::u32string many;
    // Collects the first 300 characters from U+4E00 onward that the font shows, so each one needs
    // a code of its own.
    for (char32_t c = 0x4E00; many.size() < 300; ++c) {
        if (pdf::FontMetrics::Shows(c))
            many += c;
    }
    // Every collected code point is below U+10000, so narrowing each one to a single UTF-16 unit
    // keeps it unchanged.
    const std::string text = base::Utf16ToUtf8(std::u16string(many.begin(), many.end()));
    const int flow = writer_.CreateTextflow(text + "AB", "fontname=fonts/msgothic encoding=unicode fontsize=8");
    EXPECT_EQ(writer_.FitTextflow(flow, 50, 20, 545, 800, ""), "_stop");
    writer_.EndPage("");
    writer_.BeginPage(595, 842, "");
    writer_.SetFont(font_, 12);
    writer_.FitTextLine("一丁", 50, 700, ""); // reuses the codes of the first object
    const PdfProbe& probe = Close();

    // With one byte per code, a font object holds at most 256 codes. The 302 distinct characters
    // therefore need a second object, which the page names as a second font resource.
    ASSERT_EQ(probe.pages[0].fonts.size(), 2u);
    std::string all;
    for (const auto& run : probe.pages[0].runs)
        all += run.text;
    EXPECT_EQ(all, text + "AB");
    std::vector<std::size_t> sizes;
    for (const auto& [name, object] : probe.pages[0].fonts) {
        const std::string dictionary = probe.Dictionary(object);
        EXPECT_NE(dictionary.find("/Subtype /Type1 /BaseFont /MS-Gothic"), std::string::npos);
        // Counts the codes in each object's map. The counts are compared once sorted, because
        // resource names set the map order.
        sizes.push_back(probe.fontMaps.at(object).size());
        // One code range whose array has exactly one entry per code.
        const std::string cmap = probe.Stream(PdfProbe::Reference(dictionary, "ToUnicode"));
        // A single bfrange section: the first and last occurrences of its keyword are the same.
        EXPECT_EQ(cmap.find("beginbfrange"), cmap.rfind("beginbfrange"));
        EXPECT_NE(cmap.find("1 beginbfrange\n<00> <"), std::string::npos);
    }
    std::sort(sizes.begin(), sizes.end());
    // 300 + 2 characters split into a full object of 256 and a remainder of 46.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{46, 256})); // 300 + "A" + "B"
    // The second page uses two characters already coded on the first page, so it needs only one
    // font object.
    EXPECT_EQ(probe.pages[1].fonts.size(), 1u);
    EXPECT_EQ(probe.pages[1].Text(), "一丁\n");
}

TEST_F(PdfWriterTest, ToUnicodeMapAndWidthsFollowTheCodes)
{
    Open();
    // Codes are given in order of first use, starting at 0. The characters cover a half-width
    // Latin letter, a full-width kana, one beyond the basic plane, and a half-width katakana.
    writer_.FitTextLine("Aあ𩸽ｱ", 50, 700, "");
    const PdfProbe& probe = Close();
    const int font = probe.pages[0].fonts.begin()->second;
    const std::string dictionary = probe.Dictionary(font);
    const std::string cmap = probe.Stream(PdfProbe::Reference(dictionary, "ToUnicode"));
    // The map lists one UTF-16 value per code. The character beyond the basic plane appears as its
    // surrogate pair.
    EXPECT_NE(cmap.find("1 begincodespacerange\n<00> <FF>\nendcodespacerange\n"
                        "1 beginbfrange\n<00> <03> [\n<0041> <3042> <D867DE3D> <FF71>]\nendbfrange\n"),
              std::string::npos)
        << cmap;
    // Widths follow the codes: 500 for the two half-width characters and 1000 for the two
    // full-width ones.
    EXPECT_NE(dictionary.find("/FirstChar 0 /LastChar 3 /Widths [\n500 1000 1000 500]"), std::string::npos)
        << dictionary;
    // Glyph names use uniXXXX inside the basic plane and uXXXXXX beyond it.
    EXPECT_NE(dictionary.find("/Differences [0\n/uni0041 /uni3042 /u029E3D /uniFF71]"), std::string::npos);
    // The ToUnicode stream is compressed with Flate, and Stream above returned it inflated.
    EXPECT_NE(probe.Dictionary(PdfProbe::Reference(dictionary, "ToUnicode")).find("/FlateDecode"), std::string::npos);
    EXPECT_EQ(probe.pages[0].runs[0].width, 36); // 6 + 12 + 12 + 6 at 12 points
}

// The font tool sets converted text in a CID font whose width array reads
// "1 [95 x 500] 231 325 500 631 [500] 326 389 500": half an em for those
// CIDs, the default full em for every other.
bool HalfWidthCid(long cid) { return (cid >= 1 && cid <= 95) || (cid >= 231 && cid <= 389) || cid == 631; }

// Code point -> CID of a text CMap file: ranges, single codes, and
// not-defined ranges (whose codes all take one CID).
std::map<char32_t, long> ReadCidMap(const std::string& path)
{
    std::map<char32_t, long> map;
    std::istringstream in(ReadFile(path));
    // Up to four hex digits is a single UTF-16 unit. Eight digits is a surrogate pair: D867DE3D
    // gives 0x10000 + (0x67 << 10) + 0x23D = U+29E3D. Any other eight-digit value yields nullopt
    // and its line is skipped.
    auto codePoint = [](const std::string& hex) -> std::optional<char32_t> {
        const unsigned long v = std::stoul(hex, nullptr, 16);
        if (hex.size() <= 4)
            return static_cast<char32_t>(v);
        const unsigned long high = v >> 16, low = v & 0xFFFF;
        if (high < 0xD800 || high > 0xDBFF || low < 0xDC00 || low > 0xDFFF)
            return std::nullopt;
        return static_cast<char32_t>(0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00));
    };
    std::string line;
    std::string section;
    while (std::getline(in, line)) {
        // A section starts at a line holding one of the three begin keywords. The keyword decides
        // how the following entry lines are read.
        if (line.find("begincidrange") != std::string::npos || line.find("begincidchar") != std::string::npos ||
            line.find("beginnotdefrange") != std::string::npos) {
            section = line.find("cidchar") != std::string::npos    ? "char"
                      : line.find("notdef") != std::string::npos ? "notdef"
                                                                 : "range";
            continue;
        }
        // A line starting with "end", or holding " end", closes the section. Entry lines outside
        // any section are then ignored.
        if (line.rfind("end", 0) == 0 || line.find(" end") != std::string::npos) {
            section.clear();
            continue;
        }
        // Entries begin with '<'. Headers, comments and blank lines fall through here.
        if (section.empty() || line.empty() || line[0] != '<')
            continue;
        std::istringstream fields(line);
        std::string first, second, cid;
        // Range lines read "<from> <to> cid". Char lines read "<code> cid", so the second field is
        // moved to cid and the code serves as both ends.
        fields >> first >> second;
        if (section != "char")
            fields >> cid;
        else
            cid = second, second = first;
        // Drops the angle brackets around each hex field.
        const auto from = codePoint(first.substr(1, first.size() - 2));
        const auto to = codePoint(second.substr(1, second.size() - 2));
        if (!from || !to)
            continue;
        // A range gives consecutive CIDs from the start: "<0041> <0043> 34" maps A, B and C to 34,
        // 35 and 36. A not-defined range gives every code the same CID.
        for (char32_t c = *from; c <= *to; ++c)
            map[c] = std::stol(cid) + (section == "range" ? static_cast<long>(c - *from) : 0);
    }
    return map;
}

TEST(PdfFontMetricsTest, EveryCodeIsMeasuredAsTheConvertedFontDrawsIt)
{
    // The codes whose converted width is not "half an em for ASCII and
    // half-width katakana, a full em for the rest", and a few that are.
    struct Case {
        char32_t c;
        int width;
    };
    // The codes where the simple rule fails: three ASCII signs are full width, and several
    // non-ASCII codes are half width.
    const Case differing[] = {
        {U'\\', 1000}, {U'|', 1000}, {U'~', 1000}, // full-width CIDs 97, 99, 100
        {U'\t', 500},  {0x00A0, 500}, {0x00A5, 500}, {0x00A6, 500}, {0x02CB, 500}, {0x02DC, 500},
        {0x0300, 500}, {0x0303, 500}, {0x0332, 500}, {0x2002, 500}, {0x2011, 500}, {0xFFE8, 500},
    };
    const Case agreeing[] = {{U'A', 500}, {U' ', 500}, {U'}', 500}, {U'[', 500}, {0xFF71, 500},
                             {U'あ', 1000}, {0x00D7, 1000}, {0xFFE5, 1000}, {0x1F600, 1000}};
    // Both lists go through the same check. The second holds codes where the simple rule and the
    // font agree.
    for (const auto& cases : {std::vector<Case>(std::begin(differing), std::end(differing)),
                              std::vector<Case>(std::begin(agreeing), std::end(agreeing))}) {
        for (const Case& c : cases)
            EXPECT_EQ(pdf::FontMetrics::Width(c.c), c.width) << std::hex << static_cast<unsigned>(c.c);
    }

    // Every code of the CMap the converted font names, where the system has it.
    const std::string cmap = "/usr/share/poppler/cMap/Adobe-Japan1/UniJIS-UTF16-H";
    if (!QFile::exists(QString::fromStdString(cmap)))
        GTEST_SKIP() << "poppler-data is not installed";
    const std::map<char32_t, long> cids = ReadCidMap(cmap);
    // A file with fewer than ten thousand codes means the parsing went wrong, which would make the
    // loop below prove nothing.
    ASSERT_GT(cids.size(), 10000u);
    int wrong = 0;
    for (const auto& [c, cid] : cids) {
        // The expected width comes from the CID through HalfWidthCid, independent of how
        // FontMetrics decides.
        const int expected = HalfWidthCid(cid) ? 500 : 1000;
        // Counts every mismatch but reports only the first ten, so one systematic error does not
        // flood the log.
        if (pdf::FontMetrics::Width(c) != expected && ++wrong <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " (CID " << std::dec << cid << ") is "
                          << expected;
    }
    EXPECT_EQ(wrong, 0);
}

// What the writer prints as it stands is what the converted font's CMap maps
// to a glyph; the control codes (its not-defined range) are not, nor the codes
// whose CID the Japanese font here cannot draw. That the table is exactly
// what a converted report draws on this system, font included, is held by
// the test pdf_font_coverage_current (tools/cid_coverage.py --check).
TEST(PdfFontMetricsTest, TheFontShowsOnlyWhatItsCMapMaps)
{
    // Tab, line feed and other control codes, the replacement character, an emoji, a Hangul
    // syllable, a variation selector and U+32FF are all not shown.
    for (char32_t c : {char32_t{0x09}, char32_t{0x0A}, char32_t{0x1F}, char32_t{0xFFFD}, char32_t{0x1F600},
                       char32_t{0xD55C}, char32_t{0xE0100}, char32_t{0x32FF}})
        EXPECT_FALSE(pdf::FontMetrics::Shows(c)) << std::hex << static_cast<unsigned>(c);
    // These sample characters all have glyphs, including 〓 itself, which serves as the substitute.
    for (char32_t c : {U' ', U'~', char32_t{0xA0}, U'あ', U'〓', char32_t{0x29E3D}, char32_t{0xFA10}})
        EXPECT_TRUE(pdf::FontMetrics::Shows(c)) << std::hex << static_cast<unsigned>(c);

    const std::string cmap = "/usr/share/poppler/cMap/Adobe-Japan1/UniJIS-UTF16-H";
    if (!QFile::exists(QString::fromStdString(cmap)))
        GTEST_SKIP() << "poppler-data is not installed";
    std::map<char32_t, long> cids = ReadCidMap(cmap);
    // The CMap maps codes 0 to 0x1F through its not-defined range, but the writer shows none of
    // them, so they leave the comparison.
    for (char32_t c = 0; c < 0x20; ++c)
        cids.erase(c); // the not-defined range
    int wrong = 0;
    // Checks the whole code space in one direction only: whatever Shows accepts must be in the
    // CMap. The CMap may map more than the font can draw.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (pdf::FontMetrics::Shows(c) && cids.count(c) == 0 && ++wrong <= 10)
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(c) << " is not mapped";
    }
    EXPECT_EQ(wrong, 0);
}

// --- images -----------------------------------------------------------------------

TEST_F(PdfWriterTest, ImagesComeFromTheSearchPathAndFitTheirBoxes)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("Temp")));
    QImage opaque(56, 18, QImage::Format_RGB32);
    opaque.fill(Qt::red);
    // The same red pixels are saved twice. The suffix makes Qt write PNG or JPEG, so both loaders
    // are exercised.
    ASSERT_TRUE(opaque.save(dir_.filePath(QStringLiteral("Temp/YC01.png"))));
    ASSERT_TRUE(opaque.save(dir_.filePath(QStringLiteral("Temp/Mark.jpg"))));
    // Fully transparent pixels give an image with an alpha channel.
    QImage clear(4, 4, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(clear.save(dir_.filePath(QStringLiteral("Temp/clear.png"))));

    writer_.SetOption("errorpolicy=return");
    // One search-path folder in double braces, so a path containing a blank would still be one
    // item.
    writer_.SetOption("searchpath={{" + Folder("Temp") + "}}");
    ASSERT_EQ(writer_.BeginDocument(path_, ""), 1);
    // Bare file names are found through the search path set before BeginDocument.
    const int level = writer_.LoadImage("auto", "YC01.png", "");
    const int mark = writer_.LoadImage("auto", "Mark.jpg", "");
    const int alpha = writer_.LoadImage("auto", "clear.png", "");
    ASSERT_GE(level, 0);
    ASSERT_GE(mark, 0);
    ASSERT_GE(alpha, 0);
    // A name missing from the search path returns -1 under the return policy.
    EXPECT_EQ(writer_.LoadImage("auto", "YC02.png", ""), -1);
    writer_.BeginPage(595, 842, "");
    // "entire" stretches the image to the whole box, 169 × 15, without keeping the 56:18
    // proportion.
    writer_.FitImage(mark, 153, 500, "fitmethod=entire boxsize={169 15}");
    // "nofit" with scale 0.75 draws each pixel as 0.75 points: 56 × 0.75 = 42 and 18 × 0.75 =
    // 13.5.
    writer_.FitImage(level, 10, 10, "fitmethod=nofit scale=0.75");
    // With no options, the image is drawn at the given point.
    writer_.FitImage(alpha, 0, 0, "");
    writer_.CloseImage(mark); // closing before the page ends keeps what was drawn
    writer_.CloseImage(level);
    // A closed handle can no longer be drawn.
    EXPECT_THROW(writer_.FitImage(level, 0, 0, ""), PdfError);
    const PdfProbe& probe = Close();

    const auto& uses = probe.pages[0].imageUses;
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_EQ(uses[0].x, 153);
    EXPECT_EQ(uses[0].width, 169);
    EXPECT_EQ(uses[0].height, 15);
    EXPECT_EQ(uses[1].width, 42); // 56 pixels at one point each, three quarters
    EXPECT_EQ(uses[1].height, 13.5);
    ASSERT_EQ(probe.pages[0].images.size(), 3u);
    // The name in the content stream carries a leading '/'. The page's image map is keyed without
    // it.
    const std::string masked = probe.Dictionary(probe.pages[0].images.at(uses[2].name.substr(1)));
    // The image with alpha gets a soft mask, and the opaque one does not.
    EXPECT_NE(masked.find("/SMask"), std::string::npos);
    const std::string plain = probe.Dictionary(probe.pages[0].images.at(uses[1].name.substr(1)));
    EXPECT_EQ(plain.find("/SMask"), std::string::npos);
    EXPECT_NE(plain.find("/Width 56 /Height 18"), std::string::npos);
    const int pixels = probe.pages[0].images.at(uses[1].name.substr(1));
    // The stream begins with the bytes of the first red pixel, which shows the pixels are stored
    // in RGB order.
    EXPECT_EQ(probe.Stream(pixels).substr(0, 3), std::string("\xFF\x00\x00", 3));
}

// --- tables -----------------------------------------------------------------------

TEST(PdfTableTest, ColumnWidths)
{
    // Builds a cell at the given column and row. Without a width text, colwidth stays unset,
    // leaving the column open.
    auto cell = [](int column, int row, const char* width, int colspan = 1) {
        pdf::TableCell c;
        c.column = column;
        c.row = row;
        c.colspan = colspan;
        if (width)
            c.colwidth = OptionList::Parse(std::string("w=") + width).LengthValue("w");
        return c;
    };
    struct Case {
        const char* name;
        std::vector<pdf::TableCell> cells;
        double box;
        std::vector<double> widths;
    };
    // The scaling case totals 600 in a 495 box, so every width is multiplied by 0.825, for example
    // 124 → 102.3. Six columns at 17 % make 612 of 600, scaled back to 100 each. In the spanning
    // case, row 2 column 1 takes 27 % of 400 = 108, and the other four share 292, giving 73 each.
    const std::vector<Case> cases = {
        {"per cent", {cell(1, 1, "25%"), cell(2, 1, "75%")}, 400, {100, 300}},
        {"wider than the box is scaled", {cell(1, 1, "124"), cell(2, 1, "150"), cell(3, 1, "100"), cell(4, 1, "226")},
         495, {102.3, 123.75, 82.5, 186.45}},
        {"six at 17 %", {cell(1, 1, "17%"), cell(2, 1, "17%"), cell(3, 1, "17%"), cell(4, 1, "17%"), cell(5, 1, "17%"), cell(6, 1, "17%")},
         600, {100, 100, 100, 100, 100, 100}},
        {"a spanning width fills its open columns",
         {cell(1, 1, "100%", 5), cell(1, 2, "27%"), cell(2, 2, nullptr), cell(3, 2, nullptr), cell(4, 2, nullptr), cell(5, 2, nullptr)},
         400, {108, 73, 73, 73, 73}},
        {"open columns share the rest", {cell(1, 1, "100"), cell(2, 1, nullptr), cell(3, 1, nullptr)}, 300, {100, 100, 100}},
        {"narrower than the box stays narrow", {cell(1, 1, "80"), cell(2, 1, "60")}, 295, {80, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pdf::Table table;
        for (const auto& added : c.cells)
            table.AddCell(added);
        // ColumnWidths works from the cells alone, taking the available width as its argument.
        const std::vector<double> widths = table.ColumnWidths(c.box);
        ASSERT_EQ(widths.size(), c.widths.size());
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 0.001);
    }
}

TEST(PdfTableTest, OverlappingCellsAreRefused)
{
    pdf::Table table;
    pdf::TableCell spanning;
    spanning.rowspan = 3;
    // Uses the cell's default position, spanning three rows down from it.
    table.AddCell(spanning);
    pdf::TableCell inside;
    inside.row = 2;
    // Same column, inside the span: AddCell throws rather than letting the cells overlap.
    EXPECT_THROW(table.AddCell(inside), PdfError);
    inside.column = 2;
    EXPECT_NO_THROW(table.AddCell(inside));
    // No break is allowed inside the span. 2 is the first of the three indexes that allows one.
    EXPECT_FALSE(table.CanBreakAfter(0));
    EXPECT_FALSE(table.CanBreakAfter(1));
    EXPECT_TRUE(table.CanBreakAfter(2));
}

TEST_F(PdfWriterTest, TableRowsOverflowIntoTheNextBox)
{
    Open();
    // The options fittextline uses to centre each cell's text with the fixture font at 12 points.
    const std::string line = "fittextline={position=center font=" + std::to_string(font_) + " fontsize=12}";
    int table = -1;
    for (int row = 1; row <= 10; ++row) {
        // Handle -1 starts the table, and each call returns the handle to pass in next. Only
        // column 1 names a width, and column 2 takes the rest.
        table = writer_.AddTableCell(table, 1, row, "行" + std::to_string(row), "colwidth=50% " + line);
        table = writer_.AddTableCell(table, 2, row, std::to_string(row * 10), line);
    }
    // Rows of 20: five fit a box of 110, the rest the next box.
    EXPECT_EQ(writer_.FitTable(table, 50, 690, 545, 800, "stroke={line=other} rowheightdefault=20"), "_boxfull");
    EXPECT_DOUBLE_EQ(writer_.InfoTable(table, "vertboxgap"), 10);
    EXPECT_EQ(writer_.FitTable(table, 50, 20, 545, 800, "stroke={line=other} rowheightdefault=20"), "_stop");
    // The second box is 780 high, and the remaining five rows fill 100 of it.
    EXPECT_DOUBLE_EQ(writer_.InfoTable(table, "vertboxgap"), 780 - 100);
    writer_.DeleteTable(table, "");
    // A deleted table's handle throws like any other unknown handle.
    EXPECT_THROW(writer_.InfoTable(table, "vertboxgap"), PdfError);
    const PdfProbe& probe = Close();
    const auto& page = probe.pages[0];
    ASSERT_EQ(page.runs.size(), 20u);
    EXPECT_EQ(page.runs[0].text, "行1");
    // Each column is 495 / 2 = 247.5 wide. "行1" is 12 + 6 = 18 wide, centred in its column.
    EXPECT_NEAR(page.runs[0].x, 50 + (247.5 - 12 - 6) / 2, 0.001);
    // Runs go row by row, left column first, so run 9 is row 5's right cell.
    EXPECT_EQ(page.runs[9].text, "50");
    EXPECT_EQ(page.runs[10].text, "行6");
    // Row 6 opens the second box. Its bottom is at 780, and the text's ascent is centred in the
    // 20-point row.
    EXPECT_NEAR(page.runs[10].y, 800 - 20 + (20 - 10.308) / 2, 0.001);
    // stroke={line=other} draws one rectangle per cell, and this box holds all 20 cells.
    ASSERT_EQ(page.rects.size(), 20u);
    EXPECT_NEAR(page.rects[0].width, 247.5, 0.001);
    EXPECT_NEAR(page.rects[0].height, 20, 0.001);
}

TEST_F(PdfWriterTest, TableRowsJoinedBySpansStayTogetherWhileABoxCanHoldThem)
{
    Open();
    const std::string line = "fittextline={font=" + std::to_string(font_) + " fontsize=12}";
    // Makes one cell spanning three rows on the left and three 20-point rows on the right, so the
    // group is 60 high.
    auto addGroup = [&](int table, int row) {
        table = writer_.AddTableCell(table, 1, row, "左", "rowspan=3 " + line);
        for (int r = row; r < row + 3; ++r)
            writer_.AddTableCell(table, 2, r, "右", "rowheight=20 " + line);
        return table;
    };
    // Rows 1 to 3 (60) go together: a box of 50 refuses them, one of 100 takes them whole.
    const int whole = addGroup(-1, 1);
    // A 50-high box cannot hold the 60-point group, so nothing is placed and the whole box is
    // reported as the gap.
    EXPECT_EQ(writer_.FitTable(whole, 50, 700, 545, 750, ""), "_error");
    EXPECT_DOUBLE_EQ(writer_.InfoTable(whole, "vertboxgap"), 50);
    // A 100-high box holds the group, leaving 100 - 60 = 40.
    EXPECT_EQ(writer_.FitTable(whole, 50, 500, 545, 600, ""), "_stop");
    EXPECT_DOUBLE_EQ(writer_.InfoTable(whole, "vertboxgap"), 40);
    writer_.DeleteTable(whole, "");
    writer_.EndPage("");
    writer_.BeginPage(595, 842, "");
    writer_.SetFont(font_, 12);

    // When the next box cannot hold them either, they are split: the rows above its edge here, the rest after.
    int split = writer_.AddTableCell(-1, 1, 1, "頭", "rowheight=20 " + line);
    split = addGroup(split, 2);
    // Row 1 fits (20). The group that follows does not fit the remaining 30, so it waits.
    EXPECT_EQ(writer_.FitTable(split, 50, 700, 545, 750, ""), "_boxfull"); // row 1 only
    EXPECT_DOUBLE_EQ(writer_.InfoTable(split, "vertboxgap"), 30);
    // The group has already waited once and still does not fit, so it is split: rows 2 and 3 go
    // into this box.
    EXPECT_EQ(writer_.FitTable(split, 50, 700, 545, 750, ""), "_boxfull"); // rows 2 and 3
    EXPECT_DOUBLE_EQ(writer_.InfoTable(split, "vertboxgap"), 0);
    // Row 4, the rest of the group, fills 20 of 100.
    EXPECT_EQ(writer_.FitTable(split, 50, 500, 545, 600, ""), "_stop"); // row 4
    EXPECT_DOUBLE_EQ(writer_.InfoTable(split, "vertboxgap"), 80);
    writer_.DeleteTable(split, "");
    const PdfProbe& probe = Close();
    EXPECT_EQ(probe.pages[0].Find("右").size(), 3u);
    EXPECT_EQ(probe.pages[0].Find("左").size(), 1u);
    EXPECT_EQ(probe.pages[0].rects.size(), 0u); // no stroke asked for
    const auto rights = probe.pages[1].Find("右");
    ASSERT_EQ(rights.size(), 3u);
    // In the second box the baselines lie above 700, and in the third below 600.
    EXPECT_GT(rights[1].y, 700);             // rows 2 and 3 in the second box
    EXPECT_LT(rights[2].y, 600);             // row 4 in the third
    const auto left = probe.pages[1].Find("左");
    ASSERT_EQ(left.size(), 1u);
    // The spanning cell's text is placed from the top of the first part, one ascent below 750, not
    // centred over the whole group.
    EXPECT_NEAR(left[0].y, 750 - 10.308, 0.001); // from the top of the group's first part
}

TEST_F(PdfWriterTest, TableHeadRowsLeadEveryPartAndNeverStandAlone)
{
    Open();
    const std::string line = "rowheight=20 fittextline={font=" + std::to_string(font_) + " fontsize=12}";
    // Row 1 is the head row that header=1 repeats. Rows 2 to 11 hold ten body rows.
    int table = writer_.AddTableCell(-1, 1, 1, "頭", line);
    for (int row = 2; row <= 11; ++row)
        writer_.AddTableCell(table, 1, row, "行" + std::to_string(row - 1), line);
    // The head (20) and one row (20) make 40, which does not fit 30. A head with no row under it
    // is not placed.
    EXPECT_EQ(writer_.FitTable(table, 50, 700, 545, 730, "header=1"), "_error"); // the head alone does not go
    // The head and one row fill 40 of 50, leaving 10.
    EXPECT_EQ(writer_.FitTable(table, 50, 600, 545, 650, "header=1"), "_boxfull");
    EXPECT_DOUBLE_EQ(writer_.InfoTable(table, "vertboxgap"), 10);
    EXPECT_EQ(writer_.FitTable(table, 50, 400, 545, 500, "header=1"), "_boxfull");
    // The head and the last five rows make 120 in a 200 box.
    EXPECT_EQ(writer_.FitTable(table, 50, 100, 545, 300, "header=1"), "_stop");
    EXPECT_DOUBLE_EQ(writer_.InfoTable(table, "vertboxgap"), 200 - 6 * 20);
    const PdfProbe& probe = Close();
    std::vector<std::string> texts;
    for (const auto& run : probe.pages[0].runs)
        texts.push_back(run.text);
    // Every box starts with the head, followed by the body rows in order with none repeated.
    EXPECT_EQ(texts, (std::vector<std::string>{"頭", "行1", "頭", "行2", "行3", "行4", "行5", "頭", "行6", "行7",
                                               "行8", "行9", "行10"}));
}

// A system, its items and an advice longer than a page, as in the overall summary.
TEST_F(PdfWriterTest, ARowTallerThanAnyBoxIsSplitBetweenLinesOfItsText)
{
    std::string sentences;
    for (int i = 1; i <= 1000; ++i)
        sentences += "文" + std::to_string(i) + "。";
    struct Case {
        const char* name;
        std::string advice;
        const char* options;
        const char* first; // the fit into the rest of a page
    };
    const Case cases[] = {
        // Left for the next page, which cannot hold it either: split from there.
        {"sentences", sentences, "stroke={line=other} header=1", "_error"},
        // Known to be taller than any page: split from where it starts.
        {"Latin letters without a blank", std::string(10000, 'x'), "stroke={line=other} header=1 splitheight=802",
         "_boxfull"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each advice flow uses these options with 140 % leading. Its row joins rows 2 and 3
        // through rowspan.
        const std::string flow = "fontname=fonts/msgothic encoding=unicode fontsize=12";
        const std::string cell = " fittextflow={verticalalign=center} margin=3 textflow=";
        const std::string head = "rowheight=24 fittextline={font=" + std::to_string(font_) + " fontsize=12}";
        int table = writer_.AddTableCell(-1, 1, 1, "システム", "colwidth=20% " + head);
        writer_.AddTableCell(table, 2, 1, "項目", "colwidth=20% " + head);
        writer_.AddTableCell(table, 3, 1, "アドバイス", "colwidth=60% " + head);
        // textflow= hands the flow's handle to the cell, so the table lays the flow out inside it.
        writer_.AddTableCell(table, 1, 2, "", "rowspan=2" + cell + std::to_string(writer_.CreateTextflow("心臓", flow)));
        writer_.AddTableCell(table, 2, 2, "", "rowheight=24" + cell + std::to_string(writer_.CreateTextflow("項目一", flow)));
        writer_.AddTableCell(table, 3, 2, "",
                             "rowspan=2" + cell +
                                 std::to_string(writer_.CreateTextflow(c.advice, flow + " leading=140%")));
        writer_.AddTableCell(table, 2, 3, "", "rowheight=24" + cell + std::to_string(writer_.CreateTextflow("項目二", flow)));

        // What came before fills the page down to 300.
        EXPECT_EQ(writer_.FitTable(table, 50, 20, 545, 300, c.options), c.first);
        std::string result;
        int parts = 0;
        do {
            writer_.EndPage("");
            writer_.BeginPage(595, 842, "");
            writer_.SetFont(font_, 12);
            // Each later part gets a full box of 802 on a fresh page. The limit of 100 stops the
            // loop if the table never finishes.
            result = writer_.FitTable(table, 50, 20, 545, 822, c.options);
            ++parts;
        } while (result == "_boxfull" && parts < 100);
        EXPECT_EQ(result, "_stop");
        // More than two parts means the advice itself was split across several boxes, not just
        // moved once.
        EXPECT_GT(parts, 2);
        writer_.DeleteTable(table, "");
        writer_.EndPage("");
        writer_.BeginPage(595, 842, "");
        writer_.SetFont(font_, 12);
    }
    const PdfProbe& probe = Close();
    std::size_t page = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // In the waiting case, the page of the refused first fit holds no runs, and the first part
        // is on the following page.
        if (std::string(c.first) == "_error") {
            EXPECT_TRUE(probe.pages.at(page).runs.empty()); // it waited
            ++page;
        }
        const std::size_t firstPart = page;
        EXPECT_NE(probe.pages.at(firstPart).Text().find("項目一"), std::string::npos);
        EXPECT_NE(probe.pages.at(firstPart).Text().find("項目二"), std::string::npos);
        std::string advice;
        // Walks the pages of this case. It stops at an empty page, or at a page where the next
        // case's rows begin.
        for (; page < probe.pages.size() && !probe.pages[page].runs.empty(); ++page) {
            if (page > firstPart && !probe.pages[page].Find("項目一").empty())
                break; // the next case
            // The head row is repeated at the top of every part.
            EXPECT_EQ(probe.pages[page].Find("アドバイス").size(), 1u) << "page " << page; // the head on every part
            for (const auto& run : probe.pages[page].runs) {
                EXPECT_GE(run.y, 20 - 0.001);
                // Every run stays inside its box. On the first page of the case that began there,
                // the box ends at 300.
                EXPECT_LE(run.y, page == firstPart && std::string(c.first) == "_boxfull" ? 300 : 822);
                // The advice column starts after the first two 20 % columns, at 50 + 0.4 × 495.
                // Text to its right, apart from the head, is advice.
                if (run.x > 50 + 0.4 * 495 && run.text != "アドバイス")
                    advice += run.text;
            }
        }
        // The joined parts match the input exactly, so no text was lost or repeated at any split.
        EXPECT_EQ(advice, c.advice); // whole and in order
    }
    // The page loop stops at the last page, which the final BeginPage left empty.
    EXPECT_EQ(page, probe.pages.size() - 1); // then the empty last page
}

TEST_F(PdfWriterTest, WhatNoBoxCanHoldStillMovesOn)
{
    Open();
    // A row whose minimum height is taller than the box: placed cut, then the next row.
    int table = writer_.AddTableCell(-1, 1, 1, "", "rowheight=900");
    writer_.AddTableCell(table, 1, 2, "次", "fittextline={font=" + std::to_string(font_) + " fontsize=12}");
    // The first fit refuses the row.
    EXPECT_EQ(writer_.FitTable(table, 50, 20, 545, 822, ""), "_error");
    // The second fit places it cut at the box edge and leaves no room for row 2.
    EXPECT_EQ(writer_.FitTable(table, 50, 20, 545, 822, ""), "_boxfull");
    // Row 2 comes out in a box of its own.
    EXPECT_EQ(writer_.FitTable(table, 50, 20, 545, 822, ""), "_stop");
    // A line taller than the box: refused once, then placed all the same.
    const int flow = writer_.CreateTextflow("大", "fontname=fonts/msgothic encoding=unicode fontsize=900");
    // A single 900-point line behaves the same way: the first fit refuses it and the next places
    // it anyway.
    EXPECT_EQ(writer_.FitTextflow(flow, 50, 20, 545, 822, ""), "_boxempty");
    EXPECT_EQ(writer_.FitTextflow(flow, 50, 20, 545, 822, ""), "_stop");
    const PdfProbe& probe = Close();
    EXPECT_EQ(probe.pages[0].Find("次").size(), 1u);
    EXPECT_EQ(probe.pages[0].Find("大").size(), 1u);
}

// A row whose line no box can hold: the box refuses it once, the next box
// takes it all the same (cut at the box's edge), and the rows below follow.
TEST_F(PdfWriterTest, ALineNoBoxCanHoldIsForcedIntoTheNextBoxAndTheTableGoesOn)
{
    Open();
    const std::string font = std::to_string(font_);
    const std::string next = "fittextline={font=" + font + " fontsize=12}";
    struct Case {
        const char* name;
        bool flow;
    };
    // The same rule is checked for plain cell text and for a cell holding a text flow, each on its
    // own page.
    for (const Case c : {Case{"cell text", false}, Case{"text flow", true}}) {
        SCOPED_TRACE(c.name);
        int table = -1;
        if (c.flow) {
            const int big = writer_.CreateTextflow("大", "fontname=fonts/msgothic encoding=unicode fontsize=900");
            table = writer_.AddTableCell(-1, 1, 1, "", "textflow=" + std::to_string(big));
        } else {
            table = writer_.AddTableCell(-1, 1, 1, "大", "fittextline={font=" + font + " fontsize=900}");
        }
        writer_.AddTableCell(table, 1, 2, "次", next);
        // The first box refuses the oversized line and places nothing.
        EXPECT_EQ(writer_.FitTable(table, 50, 20, 545, 822, ""), "_error");
        EXPECT_EQ(writer_.FitTable(table, 50, 20, 545, 822, ""), "_boxfull");
        // The forced line takes the whole box, so no gap is left.
        EXPECT_DOUBLE_EQ(writer_.InfoTable(table, "vertboxgap"), 0);
        EXPECT_EQ(writer_.FitTable(table, 50, 20, 545, 822, ""), "_stop");
        writer_.DeleteTable(table, "");
        writer_.EndPage("");
        writer_.BeginPage(595, 842, "");
        writer_.SetFont(font_, 12);
    }
    const PdfProbe& probe = Close();
    // Two pages with content, plus the empty page opened after the second case.
    ASSERT_EQ(probe.pages.size(), 3u);
    for (std::size_t p = 0; p < 2; ++p) {
        const auto& runs = probe.pages[p].runs;
        ASSERT_EQ(runs.size(), 2u) << "page " << p + 1;
        EXPECT_EQ(runs[0].text, "大");
        EXPECT_EQ(runs[1].text, "次");
        // Row 2 starts at the top of the third 822-high box, one ascent below 822, which puts it
        // above 800.
        EXPECT_GT(runs[1].y, 800); // at the top of the third box
    }
}

TEST_F(PdfWriterTest, TableCellsHoldFlowsAndImagesAndGrowWithThem)
{
    QImage image(18, 18, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(Folder("mark.png").c_str()));
    Open();
    // Loaded by full path, so no search path is needed. Open's return policy means a failure would
    // show up as -1.
    const int picture = writer_.LoadImage("auto", Folder("mark.png"), "");
    // A long flow in a narrow column makes its row taller than rowheight.
    const int flow = writer_.CreateTextflow("専門家のアドバイスの長い文章です。", "fontname=fonts/msgothic encoding=unicode fontsize=12 leading=140%");
    // The column is 100 wide with 5 on each side, leaving 90, which fits seven 12-point
    // characters. The 17 characters make 3 lines. margintop=0 removes only the top margin.
    int table = writer_.AddTableCell(-1, 1, 1, "", "colwidth=100 rowheight=24 textflow=" + std::to_string(flow) +
                                                       " fittextflow={verticalalign=center} margin=5 margintop=0");
    writer_.AddTableCell(table, 2, 1, "", "image=" + std::to_string(picture) + " fitimage={fitmethod=nofit scale=0.75}");
    // Once a cell holds the flow, the table owns it, and deleting the flow directly throws.
    EXPECT_THROW(writer_.DeleteTextflow(flow), PdfError); // it belongs to the table now
    // With rowheightdefault=minimum, the row takes the height its content needs.
    EXPECT_EQ(writer_.FitTable(table, 50, 20, 245, 800, "stroke={line=other} rowheightdefault=minimum"), "_stop");
    // 90 points wide: 7 characters a line, 3 lines of 16.8, plus the bottom margin.
    const double height = 3 * 16.8 + 5;
    // The row grows to 3 × 16.8 + 5 = 55.4, well past rowheight 24.
    EXPECT_NEAR(writer_.InfoTable(table, "vertboxgap"), 780 - height, 0.001);
    writer_.DeleteTable(table, "");
    // DeleteTable freed the flow along with the table, so its handle is now unknown.
    EXPECT_THROW(writer_.FitTextflow(flow, 0, 0, 10, 10, ""), PdfError); // deleted with the table
    const PdfProbe& probe = Close();
    const auto& runs = probe.pages[0].runs;
    ASSERT_EQ(runs.size(), 3u);
    // The text starts after the 5-point left margin.
    EXPECT_NEAR(runs[0].x, 55, 0.001);
    EXPECT_NEAR(runs[0].y, 800 - 2.4 - 10.308, 0.001); // no top margin, no room to centre
    ASSERT_EQ(probe.pages[0].imageUses.size(), 1u);
    // Column 2 runs from 150 to 245, which is 95 wide. The 13.5-wide image is centred in it.
    EXPECT_NEAR(probe.pages[0].imageUses[0].x, 150 + (95 - 13.5) / 2, 0.001);
    // The image is centred vertically in the row: the row's centre, minus half the image height.
    EXPECT_NEAR(probe.pages[0].imageUses[0].y, 800 - height / 2 - 13.5 / 2, 0.001);
}

} // namespace

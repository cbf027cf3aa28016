/*
 * Tests PDF report generation end to end and piece by piece. Whole-document tests run
 * WritePdfReport on a generated measurement and read the result back with PdfProbe, and with
 * external PDF tools when they are installed. Layout tests open a writer and a GenPdf through the
 * fixture's OpenDrawing, move m_dCursor, draw one section or band, and then close and probe the
 * file. The cursor measures down from the page top, so a baseline is 842 minus the cursor; 20 and
 * 822 are the top and bottom margins. Text helpers build long typed inputs, and the last tests
 * check ExamineeBlock, BarLength and FlowText directly.
 */
#include "app/catalogue/Catalogue.h"
#include "app/catalogue/Grading.h"
#include "app/catalogue/Vocabulary.h"
#include "app/reports/ExamineeBlock.h"
#include "app/reports/GenPdf.h"
#include "app/reports/ReportRun.h"
#include "platform/base/Clock.h"
#include "platform/base/Messages.h"
#include "platform/base/NumberFormat.h"
#include "platform/pdf/FontSet.h"
#include "platform/pdf/PdfError.h"
#include "platform/pdf/PdfWriter.h"
#include "tests/platform/PdfProbe.h"
#include "tests/reports/DataFolder.h"
#include "tests/reports/FileSizeLimit.h"

#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

bool HaveTools()
{
    // When any of the three executables is missing from the search path, the tool-based checks are
    // skipped.
    for (const char* tool : {"qpdf", "pdftotext", "pdffonts"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    }
    return true;
}

std::vector<std::string> Messages()
{
    std::vector<std::string> texts;
    for (const auto& m : base::TakeRecordedMessages())
        texts.push_back(m.text);
    return texts;
}

std::string AllText(const PdfProbe& probe)
{
    // The page texts are joined with no separator, so a search can match across a page break.
    std::string text;
    for (const auto& page : probe.pages)
        text += page.Text();
    return text;
}

// Texts of the heads: section titles, the examinee block, title lines and head rows.
std::vector<std::string> HeadTexts()
{
    // The heads are listed as they appear in the document, with a colon added where the report
    // adds one.
    std::vector<std::string> heads = {ReportTitles[1], ReportTitles[2], ReportTitles[4], ReportTitles[5],
                                      SectionHeaders[0], std::string(SectionHeaders[2]) + ":",
                                      std::string(SectionHeaders[3]) + ":", SectionHeaders[4], SectionHeaders[5],
                                      BodyCompositionIndexes[4], BodyCompositionLabels[0]};
    for (const char* text : ResultHeaders)
        heads.push_back(text);
    for (int i = 0; i < 5; ++i)
        heads.push_back(std::string(ExamineeLabels[i]) + ":");
    // Body-composition titles are numbered from "1." to "6.".
    for (int i = 0; i < 6; ++i)
        heads.push_back(std::to_string(i + 1) + "." + BodyCompositionTitles[i]);
    return heads;
}

// Counts the text runs outside the page's content column (x 50 to 545, y 20
// to 822; descenders may reach below, as the footer's do when it closes a
// page), and fails on the first.
int RunsOutsideThePage(const PdfProbe& probe)
{
    // The bottom test uses the top of the glyphs: 0.859 em above the baseline. For example, a
    // 12-point run at y 811.692 reaches exactly 822.
    int outside = 0;
    for (std::size_t p = 0; p < probe.pages.size(); ++p) {
        for (const auto& run : probe.pages[p].runs) {
            const bool inside = run.x >= 50 - 0.01 && run.x + run.width <= 545 + 0.01 && run.y >= 20 - 0.01 &&
                                run.y + 0.859 * run.size <= 822 + 0.01;
            // Only the first stray run is reported, to keep failure output short; the count still
            // includes every one.
            if (!inside && ++outside == 1)
                ADD_FAILURE() << "page " << p + 1 << ": \"" << run.text.substr(0, 60) << "\" at " << run.x << ", "
                              << run.y << ", " << run.width << " wide";
        }
    }
    return outside;
}

void ExpectNoPageEndsWithAHead(const PdfProbe& probe)
{
    // Static, so the list is built once for every call.
    static const std::vector<std::string> heads = HeadTexts();
    // The last page is skipped, because only a page followed by another can strand a head.
    for (std::size_t p = 0; p + 1 < probe.pages.size(); ++p) {
        const auto& runs = probe.pages[p].runs;
        if (runs.empty())
            continue;
        // PDF y grows upward, so the run with the smallest y is the lowest one on the page.
        const auto last = std::min_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
        for (const std::string& head : heads)
            EXPECT_EQ(last->text.find(head), std::string::npos) << "page " << p + 1 << " ends with " << last->text;
    }
}

class GenPdfTest : public DataFolderTest {
protected:
    // Adds an examinee under the folder's group and one measurement carrying the examinee's height
    // and weight, and returns the measurement's identity.
    int Measurement(const DataFolder::Examinee& examinee = {})
    {
        const int examerId = data.AddExaminee(examinee);
        return data.AddMeasurement(examerId, NoonOf(2025, 6, 1), examinee.height, examinee.weight);
    }

    // The values and summary rows as the report generation stores them.
    void Generate(int measId)
    {
        ReportRun run;
        run.m_nMeasID = measId;
        // Prepare must return 1 before the run can store the values and summary rows that the PDF
        // reads.
        ASSERT_EQ(run.Prepare(), 1);
        run.RunWithoutWindow();
    }

    // Builds file paths inside the test's own data folder.
    std::string Out(const char* name) const { return (data.Path() / name).string(); }

    // A writer with one page open, and a GenPdf ready to draw on it, as GeneratePdf sets them up.
    void OpenDrawing(GenPdf& gen, pdf::PdfWriter& writer, int measId)
    {
        gen.m_nMeasID = measId;
        // Prepare reads the measurement, so it comes before the document is opened.
        ASSERT_TRUE(gen.Prepare());
        writer.SetOption("errorpolicy=return");
        // Images are looked up in the copied folder's Temp, so loading by bare name works.
        writer.SetOption("searchpath={{Temp}}");
        ASSERT_EQ(writer.BeginDocument(Out("part.pdf"), ""), 1);
        gen.m_nFont = writer.LoadFont(gen.m_strFontName, "unicode", "");
        // The order matters: indices 0 to 9 are the ten level images, 10 to 13 the legend marks
        // and 14 the bar image, matching m_nImages.
        const char* names[15] = {"YC01.png", "YC02.png", "YC03.png", "YC04.png", "YC05.png",
                                 "YC06.png", "YC07.png", "YC08.png", "YC09.png", "YC10.png",
                                 "YCMark1.jpg", "YCMark2.jpg", "YCMark3.jpg", "YCMark4.jpg", "Mark.jpg"};
        for (int i = 0; i < 15; ++i)
            gen.m_nImages[static_cast<std::size_t>(i)] = writer.LoadImage("auto", names[i], "");
        // Each drawing starts with the cursor at the top margin.
        gen.m_dCursor = gen.m_dTop;
        // An A4 page of 595 by 842 points.
        writer.BeginPage(595, 842, "");
        writer.SetFont(gen.m_nFont, 12);
    }

    PdfProbe CloseDrawing(GenPdf& gen, pdf::PdfWriter& writer)
    {
        // CloseDocument ends the document that OpenDrawing began, and only then is the file
        // complete for the probe.
        gen.CloseDocument(writer);
        PdfProbe probe;
        // EXPECT rather than ASSERT, so a failed load returns an empty probe instead of leaving
        // the helper.
        EXPECT_TRUE(probe.Load(Out("part.pdf")));
        return probe;
    }

    // Converts a written file with the font tool, as the operator does, and
    // returns its words; nothing when the tool or poppler is missing.
    std::optional<std::vector<WordBox>> ConvertedWords(const std::string& path)
    {
#ifndef QUILLANE_FONT_TOOL
        (void)path;
        // Without the font tool in the build the caller cannot compare converted words.
        return std::nullopt;
#else
        if (!HaveTools())
            return std::nullopt;
        std::string out;
        // The tool converts the file in place, so later reads of path see the converted fonts.
        EXPECT_EQ(RunTool(QUILLANE_FONT_TOOL, {path}, &out), 0) << out;
        return WordBoxes(path);
#endif
    }

};

// --- the whole document ------------------------------------------------------------

TEST_F(GenPdfTest, WritesTheReportOfAGeneratedMeasurement)
{
    // The default examinee and a generated measurement give every section something to show.
    const int measId = Measurement();
    Generate(measId);
    const std::string path = Out("レポート.pdf");
    ASSERT_TRUE(WritePdfReport(measId, path));

    PdfProbe probe;
    ASSERT_TRUE(probe.Load(path));
    // More than ten pages means the shown sections are all present and not cut short.
    EXPECT_GT(probe.pages.size(), 10u);
    const std::string text = AllText(probe);
    // The first shown report, its examinee block and its results table.
    EXPECT_NE(text.find("(心臓・脳血管) 分析レポート"), std::string::npos);
    EXPECT_NE(text.find("名前: 山田 太郎"), std::string::npos);
    EXPECT_NE(text.find("性別: 男性"), std::string::npos);
    EXPECT_NE(text.find("年齢: 30"), std::string::npos);
    EXPECT_NE(text.find("測定日時: 2025/06/01 12:00"), std::string::npos);
    EXPECT_NE(text.find(ResultHeaders[3]), std::string::npos);
    EXPECT_NE(text.find(std::string(ItemNames[0][0])), std::string::npos);
    // The body-composition section and the three summaries, in this order.
    const std::size_t body = text.find("(体成分分析) 分析レポート");
    const std::size_t expert = text.find(ReportTitles[4]);
    const std::size_t hand = text.find(ReportTitles[5]);
    const std::size_t overall = text.find(ReportTitles[2]);
    EXPECT_NE(body, std::string::npos);
    EXPECT_NE(text.find(std::string("6.") + BodyCompositionTitles[5]), std::string::npos);
    // Finding the titles in this order shows the body section precedes the three summaries in the
    // expected sequence; npos would sort last, so the EXPECT_NE checks guard the order checks.
    EXPECT_LT(body, expert);
    EXPECT_LT(expert, hand);
    EXPECT_LT(hand, overall);
    EXPECT_NE(overall, std::string::npos);
    EXPECT_NE(text.find(ReportTitles[3]), std::string::npos); // the disclaimer

    // Everything stays inside the content column and above the bottom margin.
    for (std::size_t p = 0; p < probe.pages.size(); ++p) {
        for (const auto& run : probe.pages[p].runs) {
            SCOPED_TRACE("page " + std::to_string(p + 1) + ": " + run.text);
            // Here the y bound tests the baseline, which is looser than the glyph-top test in
            // RunsOutsideThePage.
            EXPECT_GE(run.x, 50 - 0.01);
            EXPECT_LE(run.x + run.width, 545 + 0.01);
            EXPECT_GE(run.y, 20 - 0.01);
            EXPECT_LE(run.y, 822);
        }
    }

    if (!HaveTools())
        GTEST_SKIP() << "qpdf or poppler-utils not installed";
    std::string out;
    // qpdf --check returns 0 only when the file's structure is sound.
    EXPECT_EQ(RunTool("qpdf", {"--check", path}, &out), 0) << out;
    EXPECT_EQ(RunTool("pdftotext", {"-enc", "UTF-8", path, "-"}, &out), 0);
    for (const std::string& expected : {std::string("名前: 山田 太郎"), std::string("分析レポート"),
                                        std::string(ReportTitles[4]), std::string(BodyCompositionTitles[0])})
        EXPECT_NE(out.find(expected), std::string::npos) << expected;
    EXPECT_EQ(RunTool("pdffonts", {path}, &out), 0);
    // pdffonts lists the embedded fonts; the report font must be among them.
    EXPECT_NE(out.find("MS-Gothic"), std::string::npos);
}

// Each head is written into the page before what lies below it, so that
// text extraction, search and screen readers take a section in order:
// title, examinee block, title line, head row, rows.
TEST_F(GenPdfTest, HeadsAreWrittenBeforeWhatFollowsThem)
{
    const int measId = Measurement();
    Generate(measId);
    const std::string path = Out("order.pdf");
    ASSERT_TRUE(WritePdfReport(measId, path));
    PdfProbe probe;
    ASSERT_TRUE(probe.Load(path));
    const std::vector<std::string> heads = HeadTexts();
    int checked = 0;
    for (std::size_t p = 0; p < probe.pages.size(); ++p) {
        const auto& runs = probe.pages[p].runs;
        for (std::size_t j = 0; j < runs.size(); ++j) {
            // Only runs that contain one of the head texts are checked.
            if (std::none_of(heads.begin(), heads.end(),
                             [&](const std::string& head) { return runs[j].text.find(head) != std::string::npos; }))
                continue;
            ++checked;
            // Runs come in content-stream order, so any earlier run on the same page lying more
            // than half a point lower was written before the head above it.
            const auto below = std::find_if(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(j),
                                            [&](const auto& run) { return run.y < runs[j].y - 0.5; });
            EXPECT_TRUE(below == runs.begin() + static_cast<std::ptrdiff_t>(j))
                << "page " << p + 1 << ": \"" << below->text << "\" is written before the head \"" << runs[j].text
                << "\" above it";
        }
    }
    // Requiring more than 100 heads keeps the check from passing with nothing matched.
    EXPECT_GT(checked, 100);

    if (!HaveTools())
        GTEST_SKIP() << "qpdf or poppler-utils not installed";
    std::string raw;
    // -raw keeps content-stream order for page 1 only, so the first lines follow the write order
    // and not the layout.
    ASSERT_EQ(RunTool("pdftotext", {"-raw", "-enc", "UTF-8", "-f", "1", "-l", "1", path, "-"}, &raw), 0);
    std::istringstream lines(raw);
    std::vector<std::string> first(4);
    for (std::string& line : first)
        std::getline(lines, line);
    EXPECT_EQ(first[0], "(心臓・脳血管) 分析レポート");
    EXPECT_EQ(first[1].rfind("名前: 山田 太郎", 0), 0u) << first[1];
    // The third line is not checked; the fourth must be the first section header.
    EXPECT_EQ(first[3], SectionHeaders[0]) << raw;
}

TEST_F(GenPdfTest, WithoutShownSystemsTheBodyCompositionOpensThePage)
{
    // ReportNo is compared as text: every report numbered below 'R80' is hidden, and the sections
    // from 'R80' on remain.
    data.Execute("update ReportList set IfShow_M=0 where ReportNo<'R80'");
    const int measId = Measurement();
    Generate(measId);
    const std::string path = Out("out.pdf");
    ASSERT_TRUE(WritePdfReport(measId, path));
    PdfProbe probe;
    ASSERT_TRUE(probe.Load(path));
    const auto& runs = probe.pages.at(0).runs;
    // The highest run on page 1 is the one with the largest y.
    const auto top = std::max_element(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.y < b.y; });
    ASSERT_NE(top, runs.end());
    EXPECT_EQ(top->text, "(体成分分析) 分析レポート");
    // A 24-point title whose glyph tops touch the top margin: its baseline is 842 - 20 - 0.859 ×
    // 24.
    EXPECT_NEAR(top->y, 842 - 20 - 0.859 * 24, 0.001); // gap 0: at the top margin
    const std::string text = AllText(probe);
    EXPECT_EQ(text.find(ItemNames[0][0]), std::string::npos); // no system section
    EXPECT_NE(text.find(ReportTitles[2]), std::string::npos);
}

TEST_F(GenPdfTest, FailuresAreReportedAndWriteNoFile)
{
    const int measId = Measurement();
    struct Case {
        const char* name;
        int measId;
        std::string path;
        const char* missingImage;
        const char* message;
        bool diskFull = false;
    };
    // An identity 100 past the only measurement matches no row. Each case must show exactly its
    // one message and leave no file.
    const Case cases[] = {
        {"unknown measurement", measId + 100, Out("a.pdf"), nullptr, "System Error"},
        {"folder missing", measId, Out("no-such-folder/a.pdf"), nullptr, "create pdf error"},
        {"bar image missing", measId, Out("b.pdf"), "Temp/Mark.jpg", "load img error"},
        {"level image missing", measId, Out("c.pdf"), "Temp/YC07.png", "load img error"},
        {"disk full", measId, Out("d.pdf"), nullptr, "PDFファイルを書き込めませんでした。", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is moved aside and moved back after the case, so later cases find it again.
        if (c.missingImage != nullptr)
            fs::rename(data.Path() / c.missingImage, data.Path() / "Temp/away");
        std::optional<FileSizeLimit> full;
        if (c.diskFull)
            full.emplace(1024);
        EXPECT_FALSE(WritePdfReport(c.measId, c.path));
        // Resetting lifts the limit and restores the SIGXFSZ handler before the message check and
        // before later cases write anything.
        full.reset();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        EXPECT_FALSE(fs::exists(c.path));
        if (c.missingImage != nullptr)
            fs::rename(data.Path() / "Temp/away", data.Path() / c.missingImage);
    }
}

TEST_F(GenPdfTest, AnEarlierFileSurvivesAFailedRun)
{
    const int measId = Measurement();
    const std::string path = Out("keep.pdf");
    { std::ofstream(path) << "earlier report"; }
    // Removing the bar image makes the run fail after the target path is already chosen.
    fs::remove(data.Path() / "Temp/Mark.jpg");
    EXPECT_FALSE(WritePdfReport(measId, path));
    EXPECT_EQ(Messages(), std::vector<std::string>{"load img error"});
    std::ifstream in(path);
    std::string kept;
    // The first line must be the earlier report, unchanged.
    std::getline(in, kept);
    EXPECT_EQ(kept, "earlier report");
}

TEST_F(GenPdfTest, TheFontToolTurnsTheReportFontIntoTheJapaneseFont)
{
#ifndef QUILLANE_FONT_TOOL
    GTEST_SKIP() << "the font tool is not part of this build";
#else
    if (!HaveTools())
        GTEST_SKIP() << "qpdf or poppler-utils not installed";
    const int measId = Measurement();
    Generate(measId);
    const std::string path = Out("tool.pdf");
    ASSERT_TRUE(WritePdfReport(measId, path));
    std::string before;
    ASSERT_EQ(RunTool("pdftotext", {"-enc", "UTF-8", path, "-"}, &before), 0);
    std::string out;
    ASSERT_EQ(RunTool(QUILLANE_FONT_TOOL, {path}, &out), 0) << out;
    EXPECT_EQ(RunTool("qpdf", {"--check", path}, &out), 0) << out;
    EXPECT_EQ(RunTool("pdffonts", {path}, &out), 0);
    EXPECT_NE(out.find("CID Type 0"), std::string::npos) << out;
    // No Type 1 font may remain after conversion.
    EXPECT_EQ(out.find("Type 1 "), std::string::npos) << out; // every text font was replaced
    std::string after;
    ASSERT_EQ(RunTool("pdftotext", {"-enc", "UTF-8", path, "-"}, &after), 0);
    // The same text, with the level word's entities now blanks (which end their lines).
    std::string expected;
    for (std::size_t at = 0; at < before.size();) {
        if (before.compare(at, 6, "&nbsp;") == 0) {
            at += 6;
            continue;
        }
        expected += before[at++];
    }
    EXPECT_EQ(after, expected);
    // The conversion must keep the Japanese text readable by extraction.
    EXPECT_NE(after.find("名前: 山田 太郎"), std::string::npos);
    EXPECT_NE(after.find(ReportTitles[2]), std::string::npos);
#endif
}

// --- layout operations -------------------------------------------------------------------

TEST_F(GenPdfTest, EnsureSpaceStartsANewPageOnlyPastTheLimit)
{
    struct Case {
        double cursor;
        int gap, height;
        double after;
        bool newPage;
    };
    // Worked cases: 800 + 0 + 22 = 822 fits, but with the same total a 22-point gap alone starts a
    // page. On a new page the gap is dropped, so the cursor becomes 20 plus the height: 20 + 0 and
    // 20 + 22.
    const Case cases[] = {
        {800, 22, 0, 20, true},   // the gap reaches 822 exactly: new page
        {800, 0, 22, 822, false}, // a band ending exactly at 822 still fits
        {801, 0, 22, 42, true},   // one point over
        {700, 14, 26, 740, false},
    };
    const int measId = Measurement();
    for (const Case& c : cases) {
        // Each case is traced by its end point, cursor plus gap plus height.
        SCOPED_TRACE(c.cursor + c.gap + c.height);
        GenPdf gen;
        pdf::PdfWriter writer;
        // A fresh writer and GenPdf for each case, so the page counts do not add up across cases.
        OpenDrawing(gen, writer, measId);
        gen.m_dCursor = c.cursor;
        gen.EnsureSpace(writer, c.gap, c.height);
        EXPECT_DOUBLE_EQ(gen.m_dCursor, c.after);
        const PdfProbe probe = CloseDrawing(gen, writer);
        EXPECT_EQ(probe.pages.size(), c.newPage ? 2u : 1u);
    }
}

TEST_F(GenPdfTest, LongTablesAndFlowsContinueOnNewPages)
{
    const int measId = Measurement();
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    gen.m_dCursor = 700;
    // Each cell is a text line in the report font at 12 points, so its height is set only by
    // rowheight.
    const std::string line = "fittextline={font=" + std::to_string(gen.m_nFont) + " fontsize=12}";
    int table = -1;
    for (int row = 1; row <= 100; ++row)
        table = writer.AddTableCell(table, 1, row, std::to_string(row), "rowheight=20 " + line);
    // With a gap of 10 the table starts at 710.
    gen.PlaceTable(writer, table, 10, "", 0);
    // 5 rows on page 1 (710 to 822 holds 112), 40 on each of pages 2 and 3, 15 on page 4.
    EXPECT_DOUBLE_EQ(gen.m_dCursor, 20 + 15 * 20);

    std::string text;
    for (int i = 0; i < 120; ++i)
        text += "長い説明文の一行分です。";
    // 120 copies of a twelve-character line make 1,440 characters, more than one page can hold, so
    // the flow must continue on new pages.
    const int flow = writer.CreateTextflow(text, "fontname=fonts/msgothic encoding=unicode fontsize=12 leading=140%");
    gen.PlaceTextflow(writer, flow, 0, 0);
    const PdfProbe probe = CloseDrawing(gen, writer);
    ASSERT_GE(probe.pages.size(), 5u);
    EXPECT_EQ(probe.pages[0].runs.size(), 5u);
    // Rows 1 to 85 take the first three pages (5 + 40 + 40), so page 4 opens with row 86.
    EXPECT_EQ(probe.pages[3].runs.front().text, "86");
    EXPECT_NE(probe.pages.back().Text().find("長い説明文"), std::string::npos);
}

TEST_F(GenPdfTest, WhatNoPageCanHoldStillMovesOn)
{
    const int measId = Measurement();
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    // Moves the cursor down 300 points, as if something had been drawn above.
    gen.EnsureSpace(writer, 0, 300); // something above
    // A 900-point row is taller than the 802 points of any page, so no page change can make it
    // fit.
    int table = writer.AddTableCell(-1, 1, 1, "", "rowheight=900");
    writer.AddTableCell(table, 1, 2, "次の行", "fittextline={font=" + std::to_string(gen.m_nFont) + " fontsize=12}");
    gen.PlaceTable(writer, table, 0, "", 0);
    // A 900-point glyph cannot fit a page either; the flow must still be placed and not dropped.
    const int flow = writer.CreateTextflow("大", "fontname=fonts/msgothic encoding=unicode fontsize=900");
    gen.PlaceTextflow(writer, flow, 0, 0);
    const PdfProbe probe = CloseDrawing(gen, writer);
    // The table waits for page 2, which it fills; its second row opens page
    // 3, and the flow, too tall for any page, follows on page 4.
    ASSERT_EQ(probe.pages.size(), 4u);
    EXPECT_EQ(probe.pages[2].Find("次の行").size(), 1u);
    EXPECT_EQ(probe.pages[3].Find("大").size(), 1u);
}

// Heads held for what follows them go to the next page with it, unless they
// are all the page holds: then they stay, and no page is left empty.
TEST_F(GenPdfTest, HeadsLeaveAPageOnlyWhenItHoldsSomethingElse)
{
    struct Case {
        const char* name;
        bool pageUsed;
        // Worked numbers: on a fresh page the heads end at 720 and a band of 120 would end at 840,
        // past 822. On a used page the heads would start at 70; moved to a new page they end at
        // 720 and a band of 100 ends at 820, which fits.
        int band; // below heads 700 high: too tall for the rest of the page, not for a page with the heads
        std::vector<std::vector<std::string>> pages;
    };
    const Case cases[] = {
        {"a fresh page keeps its heads", false, 120, {{"見出し"}, {"本文"}}},
        {"a used page lets them go", true, 100, {{"前"}, {"見出し", "本文"}}},
    };
    const int measId = Measurement();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenPdf gen;
        pdf::PdfWriter writer;
        OpenDrawing(gen, writer, measId);
        if (c.pageUsed) {
            // The 50 points stand for earlier content, so the page is no longer empty.
            gen.EnsureSpace(writer, 0, 50);
            // 842 minus the top-down cursor gives the bottom-up baseline the writer expects.
            writer.FitTextLine("前", 50, 842 - gen.m_dCursor, "");
        }
        // The callback draws the heads at the baseline that HoldBand passes in, whichever page
        // they end up on.
        gen.HoldBand(writer, 0, 700, [](pdf::PdfWriter& w, double y) { w.FitTextLine("見出し", 50, y, ""); });
        // This EnsureSpace decides whether the held heads stay or move with the band.
        gen.EnsureSpace(writer, 0, c.band);
        writer.FitTextLine("本文", 50, 842 - gen.m_dCursor, "");
        const PdfProbe probe = CloseDrawing(gen, writer);
        std::vector<std::vector<std::string>> pages;
        // Gathering each page's run texts lets one comparison check both what is on each page and
        // the page count.
        for (const auto& page : probe.pages) {
            pages.emplace_back();
            for (const auto& run : page.runs)
                pages.back().push_back(run.text);
        }
        EXPECT_EQ(pages, c.pages);
    }
}

// An advice of `count` characters, full-width with full-width numbers that
// count up ("文１。文２。..."), so that a line lost or repeated shows.
std::string NumberedAdvice(std::size_t count)
{
    std::u32string text;
    // Each ASCII digit maps to the full-width digit the same distance from '０'. For example, n =
    // 12 adds 文１２。.
    for (int n = 1; text.size() < count; ++n) {
        text += U'文';
        for (char c : std::to_string(n))
            text += static_cast<char32_t>(U'０' + (c - '0'));
        text += U'。';
    }
    // Cuts to exactly count code points, possibly in the middle of a number.
    text.resize(count);
    return pdf::EncodeUtf8(text);
}

// One run of Latin letters without a blank: the numbers counted in letters.
std::string LetterRun(std::size_t count)
{
    std::string text;
    for (int n = 1; text.size() < count; ++n) {
        std::string word;
        // Letters as base-26 digits with 'a' as zero: 1 gives "b" and 26 gives "ba".
        for (int v = n; v > 0; v /= 26)
            word.insert(word.begin(), static_cast<char>('a' + v % 26));
        text += word;
    }
    // Truncated to count letters. With no blank anywhere, the line breaker has to split inside a
    // word.
    text.resize(count);
    return text;
}

std::string WithoutBlanks(const std::string& text)
{
    std::string out;
    for (char c : text) {
        // Tabs are kept, so a test can still notice a tab that was printed.
        if (c != ' ' && c != '\n' && c != '\f' && c != '\r')
            out += c;
    }
    return out;
}

TEST_F(GenPdfTest, AnAdviceOfAnyLengthIsWrittenWholeAndInOrder)
{
    // One system with one health-trend row: its advice spans that row only.
    const int measId = Measurement();
    // One health-trend row for system R01 gives the summary exactly one row for the advice to
    // span.
    data.Execute("insert into ReportValueAll (MeasID, ReportNo, System, Item, ValueRange, Value, ValueResult, Type) "
                 "values (?, 'R01', '心臓・脳血管', '血液粘度', '60.5 - 70.2', 75.25, '少し注意', 'B')",
                 {db::Variant::Integer(measId)});
    const struct {
        const char* name;
        std::string advice;
    } cases[] = {
        {"600 characters", NumberedAdvice(600)},
        {"5,000 characters", NumberedAdvice(5000)},
        {"20,000 characters", NumberedAdvice(20000)},
        {"Latin letters without a blank", LetterRun(6000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same row is rewritten for each case, and the same output path is reused.
        data.Execute("update Product set Suggest=? where ReportNo='R01' and Type='B'", {db::Variant::Text(c.advice)});
        const std::string path = Out("advice.pdf");
        ASSERT_TRUE(WritePdfReport(measId, path));
        EXPECT_TRUE(Messages().empty());
        // GTEST_SKIP here ends the whole test, including the later cases.
        if (!ConvertedWords(path))
            GTEST_SKIP() << "the font tool, qpdf or poppler-utils is missing";
        // The advice column of every page, its head row taken out.
        std::string column;
        // The crop from x 374, 171 points wide, ends at the 545 right edge and covers the full
        // page height, so only the advice column is read.
        ASSERT_EQ(RunTool("pdftotext", {"-enc", "UTF-8", "-x", "374", "-y", "0", "-W", "171", "-H", "842", path, "-"},
                          &column),
                  0);
        column = WithoutBlanks(column);
        // The column's head label repeats on each page and would otherwise break up the advice
        // text.
        for (std::size_t at; (at = column.find(ResultHeaders[5])) != std::string::npos;)
            column.erase(at, std::string(ResultHeaders[5]).size());
        // Finding the advice in one piece shows no part was lost, repeated or reordered across
        // lines and pages.
        EXPECT_NE(column.find(c.advice), std::string::npos);
    }
}

TEST_F(GenPdfTest, NoPageEndsWithAHead)
{
    const int measId = Measurement();
    Generate(measId);

    enum Section { System0, System3, Overall, Body };
    for (Section section : {System0, System3, Overall, Body}) {
        // The section's start point is swept down the page in 11-point steps, so every place where
        // a head could land near the bottom is tried.
        for (int start = 20; start < 822; start += 11) {
            SCOPED_TRACE("section " + std::to_string(section) + " from " + std::to_string(start));
            GenPdf gen;
            pdf::PdfWriter writer;
            OpenDrawing(gen, writer, measId);
            // Moves the cursor to start.
            gen.EnsureSpace(writer, 0, start - 20); // what came before
            // The overall summary takes its own title and flag; the other sections use a system
            // title.
            gen.DrawReportHeader(writer, section == Overall ? ReportTitles[2] : "心臓・脳血管", 20, section == Overall);
            if (section == System0 || section == System3)
                gen.DrawSystemReport(writer, section == System0 ? 0 : 3);
            else if (section == Overall)
                gen.DrawSummary(writer, 0);
            else
                gen.DrawBodyComposition(writer);
            gen.DrawReportFooter(writer);
            const PdfProbe probe = CloseDrawing(gen, writer);
            ExpectNoPageEndsWithAHead(probe);
            // The legend of the marks (its title centred beside two rows) stays with the first band below it.
            for (std::size_t p = 0; p < probe.pages.size(); ++p) {
                // Each legend title found on a page needs some run more than 30 points below it on
                // that page, so the legend does not close the page.
                for (const auto& legend : probe.pages[p].Find(std::string(SectionHeaders[1]) + ":")) {
                    const auto& runs = probe.pages[p].runs;
                    EXPECT_TRUE(std::any_of(runs.begin(), runs.end(), [&](const auto& r) { return r.y < legend.y - 30; }))
                        << "page " << p + 1 << " ends with the legend";
                }
            }
        }
    }
}

// Heads carried to a new page stay there with the start of what follows
// them, also when that would fit a fresh page but not below them: here the
// overall summary's first row group, joined by an advice a little shorter
// than a page, is split below its heads wherever the section starts.
TEST_F(GenPdfTest, HeadsCarriedToANewPageAreNeverLeftAlone)
{
    const int measId = Measurement();
    data.Execute("insert into ReportValueAll (MeasID, ReportNo, System, Item, ValueRange, Value, ValueResult, Type) "
                 "values (?, 'R01', '心臓・脳血管', '血液粘度', '60.5 - 70.2', 75.25, '少し注意', 'B')",
                 {db::Variant::Integer(measId)});
    // 44 lines of 13 characters: 744 points of the 802 a page holds, more than is left below the heads.
    const std::string advice = NumberedAdvice(560);
    data.Execute("update Product set Suggest=? where ReportNo='R01' and Type='B'", {db::Variant::Text(advice)});
    // A 40-point step is enough to cover both cases: heads that fit on the page and heads that get
    // carried.
    for (int start = 20; start < 822; start += 40) {
        SCOPED_TRACE("from " + std::to_string(start));
        GenPdf gen;
        pdf::PdfWriter writer;
        OpenDrawing(gen, writer, measId);
        gen.EnsureSpace(writer, 0, start - 20); // what came before
        gen.DrawReportHeader(writer, ReportTitles[2], 20, true);
        gen.DrawSummary(writer, 0);
        gen.DrawReportFooter(writer);
        const PdfProbe probe = CloseDrawing(gen, writer);
        ExpectNoPageEndsWithAHead(probe);
    }
}

TEST_F(GenPdfTest, LongNamesNeverRunIntoTheOtherFields)
{
    // Each name repeats these characters until it has the requested length.
    const std::u32string letters = U"山田花子太郎鈴木一郎佐藤次郎高橋三郎";
    // 16, 37 and 100 characters give a shrunk name, a name on its own line and a wrapped name, as
    // the ExamineeBlock cases below show.
    for (std::size_t length : {16u, 37u, 100u}) {
        SCOPED_TRACE(length);
        std::u32string name;
        while (name.size() < length)
            name += letters[name.size() % letters.size()];
        DataFolder::Examinee examinee;
        examinee.name = pdf::EncodeUtf8(name);
        const int measId = Measurement(examinee);
        GenPdf gen;
        pdf::PdfWriter writer;
        OpenDrawing(gen, writer, measId);
        gen.DrawReportHeader(writer, "心臓・脳血管", 0, false);
        gen.DrawReportFooter(writer);
        CloseDrawing(gen, writer);
        const auto words = ConvertedWords(Out("part.pdf"));
        if (!words)
            GTEST_SKIP() << "the font tool, qpdf or poppler-utils is missing";
        std::string text;
        for (const WordBox& word : *words)
            text += word.text;
        // Concatenating the word texts without spaces lets the whole name be found even when it is
        // split into several words.
        EXPECT_NE(text.find(examinee.name), std::string::npos); // whole, not cut
        for (const char* field : {"性別:", "年齢:", "体型:", "測定日時:"})
            EXPECT_NE(text.find(field), std::string::npos) << field;
        for (std::size_t i = 0; i < words->size(); ++i) {
            for (std::size_t j = i + 1; j < words->size(); ++j) {
                const WordBox& a = (*words)[i];
                const WordBox& b = (*words)[j];
                // Boxes that only touch, within 0.01 point, are not counted as overlapping.
                const bool overlap = a.xMin < b.xMax - 0.01 && b.xMin < a.xMax - 0.01 && a.yMin < b.yMax - 0.01 &&
                                     b.yMin < a.yMax - 0.01;
                EXPECT_FALSE(overlap) << a.text << " and " << b.text;
            }
        }
    }
}

// Typed text the converted font cannot show prints as 〓, composed and
// without variation selectors, tabs as blanks: the words and their boxes are
// the same before and after the font tool's conversion, inside the column.
TEST_F(GenPdfTest, TypedTextReadsTheSameBeforeAndAfterConversion)
{
    DataFolder::Examinee examinee;
    // The name mixes a kanji with a variation selector, Hangul, an emoji and a kana followed by a
    // combining mark.
    examinee.name = "葛\U000E0100城 한국 😀 か\u3099";
    const int measId = Measurement(examinee);
    data.Execute("insert into ReportValueAll (MeasID, ReportNo, System, Item, ValueRange, Value, ValueResult, Type) "
                 "values (?, 'R01', '心臓・脳血管', '血液粘度', '60.5 - 70.2', 75.25, '少し注意', 'B')",
                 {db::Variant::Integer(measId)});
    std::string advice = "表計算\tから\t貼り付け";
    // Tabs between words are joined by a mathematical letter and Thai text, neither of which the
    // converted font can show.
    for (int i = 0; i < 20; ++i)
        advice += "\tepsilon\tlambda\t𝔸\tไทย";
    data.Execute("update Product set Suggest=? where ReportNo='R01' and Type='B'", {db::Variant::Text(advice)});
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    gen.DrawReportHeader(writer, "心臓・脳血管", 0, false);
    gen.DrawSummary(writer, 0);
    gen.DrawReportFooter(writer);
    const PdfProbe probe = CloseDrawing(gen, writer);
    const std::string text = AllText(probe);
    // The selector is dropped, each of the two Hangul syllables and the emoji becomes one 〓, and か
    // plus the combining mark becomes が.
    EXPECT_NE(text.find("名前: 葛城 〓〓 〓 が"), std::string::npos) << text;
    // 𝔸 and the three Thai letters give the four 〓 marks, and the tabs print as blanks.
    EXPECT_NE(WithoutBlanks(text).find("表計算から貼り付けepsilonlambda〓〓〓〓epsilon"), std::string::npos)
        << text;
    EXPECT_EQ(text.find('\t'), std::string::npos);

    if (!HaveTools())
        GTEST_SKIP() << "qpdf or poppler-utils not installed";
    const std::vector<WordBox> before = WordBoxes(Out("part.pdf"));
    const auto after = ConvertedWords(Out("part.pdf"));
    if (!after)
        GTEST_SKIP() << "the font tool is not part of this build";
    // The same number of words, at the same positions, shows the conversion did not change any
    // glyph widths.
    ASSERT_EQ(before.size(), after->size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        const WordBox& a = before[i];
        const WordBox& b = (*after)[i];
        EXPECT_EQ(a.text, b.text);
        EXPECT_NEAR(a.xMin, b.xMin, 0.01) << b.text;
        EXPECT_NEAR(a.xMax, b.xMax, 0.01) << b.text;
        EXPECT_LE(b.xMax, 545.01) << b.text;
    }
}

// Nothing typed runs off the page: a value too wide for the room beside its
// bar is set smaller or wrapped below it, an examinee block taller than a
// page goes on over the next pages, and blanks hang at the end of a line.
TEST_F(GenPdfTest, TypedTextOfAnyLengthStaysOnThePage)
{
    // Ten thousand digits cycling from 1 to 9, with no blank anywhere to break at.
    const std::string digits = [] {
        std::string text;
        for (int i = 0; i < 10000; ++i)
            text += static_cast<char>('1' + i % 9);
        return text;
    }();
    std::string breaks = "山田";
    for (int i = 0; i < 1000; ++i)
        breaks += "\n";
    breaks += "太郎";
    std::string wide;
    for (int i = 0; i < 2000; ++i)
        wide += i % 2 == 0 ? "寿" : "限";
    // Each newline and each tab must print as a blank, or at most break a line, and must not push
    // the name off the page.
    const std::string tabs = "山田" + std::string(2000, '\t') + "太郎";
    struct Case {
        const char* name;
        std::string typedName;
        std::string height;
        std::string weight;
        std::string expected; // the typed text, read without blanks and line ends
    };
    const Case cases[] = {
        // The bars' values come before their notes (注意:).
        {"a height of 1720000 beside its bar", "山田 太郎", "1720000", "65.5", "1720000cm注意:"},
        {"a weight of 6,000 digits beside its bar", "山田 太郎", "170", "65." + digits.substr(0, 6000),
         "65." + digits.substr(0, 6000) + "kg注意:"},
        {"a height of 10,000 digits in the block", "山田 太郎", digits, "65.5", digits + "cm"},
        {"a name of 2,000 full-width characters", wide, "170", "65.5", wide},
        {"1,000 line breaks in a name", breaks, "170", "65.5", "山田太郎"},
        {"2,000 tabs in a name", tabs, "170", "65.5", "山田太郎"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataFolder::Examinee examinee;
        examinee.name = c.typedName;
        examinee.height = c.height;
        examinee.weight = c.weight;
        const int measId = Measurement(examinee);
        // Generate is needed here, since the body-composition section draws only when its value
        // row exists.
        Generate(measId);
        GenPdf gen;
        pdf::PdfWriter writer;
        OpenDrawing(gen, writer, measId);
        // The header and examinee block are drawn first, so a very tall block pushes the bars onto
        // later pages.
        gen.DrawReportHeader(writer, "体成分分析", 0, false);
        gen.DrawBodyComposition(writer);
        gen.DrawReportFooter(writer);
        const PdfProbe probe = CloseDrawing(gen, writer);
        EXPECT_EQ(RunsOutsideThePage(probe), 0);
        // Blanks and line ends are removed before the search, so wrapping cannot hide text that
        // was drawn.
        EXPECT_NE(WithoutBlanks(AllText(probe)).find(c.expected), std::string::npos);
    }
}

// An examinee block that a page could hold, but not below the section title
// held above it, goes on over the pages like a taller one: swept across
// that band, with the title carried from a used page or on a fresh one,
// nothing is drawn outside the page.
TEST_F(GenPdfTest, AnExamineeBlockAlmostAPageTallStaysOnThePage)
{
    // "名前: " and 38 full-width characters fill the name's first line, 41
    // each further line; 47 and 48 lines make a block in that band.
    for (int nameLines = 45; nameLines <= 50; ++nameLines) {
        DataFolder::Examinee examinee;
        examinee.name.clear();
        // Worked count: 38 + 41 × (lines - 1) characters give exactly that many full name lines.
        // For example, 45 lines need 1,842 characters.
        for (int i = 0; i < 38 + 41 * (nameLines - 1); ++i)
            examinee.name += i % 2 == 0 ? "寿" : "限";
        const int measId = Measurement(examinee);
        // 0 starts the title on a fresh page; 300 starts it on a used page, from which it may be
        // carried.
        for (int before : {0, 300}) {
            SCOPED_TRACE(std::to_string(nameLines) + " lines of name below " + std::to_string(before) + " points");
            GenPdf gen;
            pdf::PdfWriter writer;
            OpenDrawing(gen, writer, measId);
            if (before > 0)
                gen.EnsureSpace(writer, 0, before);
            gen.DrawReportHeader(writer, "心臓・脳血管", 20, false);
            gen.DrawReportFooter(writer);
            const PdfProbe probe = CloseDrawing(gen, writer);
            // The whole name must still be drawn, and none of it outside the page.
            EXPECT_EQ(RunsOutsideThePage(probe), 0);
            EXPECT_NE(WithoutBlanks(AllText(probe)).find(examinee.name), std::string::npos);
        }
    }
}

// A cell that spans rows makes those rows tall enough for its text: the
// advice stays inside its cell, above what follows the table.
TEST_F(GenPdfTest, ALongAdviceMakesTheRowsItSpansTallEnough)
{
    const int measId = Measurement();
    const db::Variant id = db::Variant::Integer(measId);
    // Two rows of the same system, so the advice cell spans both of them.
    for (const char* item : {"血液粘度", "血管弾力"})
        data.Execute("insert into ReportValueAll (MeasID, ReportNo, System, Item, ValueRange, Value, ValueResult, "
                     "Type) values (?, 'R01', '心臓・脳血管', ?, '60.5 - 70.2', 75.25, '少し注意', 'B')",
                     {id, db::Variant::Text(item)});
    data.Execute("update Product set Suggest=? where ReportNo='R01' and Type='B'",
                 {db::Variant::Text(NumberedAdvice(300))});
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    gen.DrawSummary(writer, 0);
    gen.DrawReportFooter(writer);
    const PdfProbe probe = CloseDrawing(gen, writer);
    ASSERT_EQ(probe.pages.size(), 1u);
    const auto& page = probe.pages[0];
    // 50 + 0.65 × 495 = 371.75: the left edge of the advice column.
    const double column = 50 + 0.65 * 495; // the advice column
    std::vector<PdfProbe::TextRun> advice;
    for (const auto& run : page.runs) {
        if (run.x > column && run.text != ResultHeaders[5])
            advice.push_back(run);
    }
    ASSERT_GT(advice.size(), 20u);
    const PdfProbe::Rect* cell = nullptr;
    for (const auto& rect : page.rects) {
        // The cell is the rectangle in the column whose vertical extent holds the first advice
        // baseline; rect.y is its bottom edge.
        if (rect.x > column - 1 && rect.y < advice[0].y && advice[0].y < rect.y + rect.height)
            cell = &rect;
    }
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(page.segments.empty()); // the footer's rule
    // The first line segment is taken as the footer's rule.
    const double rule = page.segments.front().y1;
    for (const auto& run : advice) {
        // 0.141 em below the baseline is the glyph bottom, and it must stay inside the cell and
        // above the rule.
        EXPECT_GE(run.y - 0.141 * run.size, cell->y - 0.01) << run.text;
        EXPECT_GT(run.y - 0.141 * run.size, rule) << run.text;
    }
}

// --- sections ---------------------------------------------------------------------------------

TEST_F(GenPdfTest, SystemResultsInWordModeAndMarkMode)
{
    const int measId = Measurement();
    Generate(measId);
    for (int mode : {0, -1}) {
        SCOPED_TRACE(mode);
        GenPdf gen;
        pdf::PdfWriter writer;
        OpenDrawing(gen, writer, measId);
        // m_nIfCanChu chooses coloured result words when it is 0, and a level image per item when
        // it is -1.
        gen.m_nIfCanChu = mode;
        gen.DrawSystemReport(writer, 0);
        const PdfProbe probe = CloseDrawing(gen, writer);
        const std::string text = AllText(probe);
        for (int i = 0; i < ItemCounts[0]; ++i)
            EXPECT_NE(text.find(ItemNames[0][i]), std::string::npos) << ItemNames[0][i];
        std::size_t images = 0;
        for (const auto& page : probe.pages)
            images += page.imageUses.size();
        // Mark mode: a level image per item besides the four of the legend.
        EXPECT_EQ(images, mode != 0 ? 4u + static_cast<std::size_t>(ItemCounts[0]) : 4u);
        bool coloured = false;
        for (const auto& page : probe.pages) {
            for (const auto& run : page.runs)
                coloured = coloured || run.fill != "0 0 0";
        }
        // Colour appears only in word mode, and in mark mode every run is black.
        EXPECT_EQ(coloured, mode == 0);
        EXPECT_NE(text.find(SectionHeaders[4]), std::string::npos); // the item descriptions
    }
}

TEST_F(GenPdfTest, System8ValuesAreGreenText)
{
    const int measId = Measurement();
    Generate(measId);
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    gen.DrawSystemReport(writer, 8);
    const PdfProbe probe = CloseDrawing(gen, writer);
    // System index 8 reads its values from ReportValue09.
    const auto rows = data.Rows("select Value03 from ReportValue09 where MeasID=?", {db::Variant::Integer(measId)});
    ASSERT_EQ(rows.size(), 1u);
    const auto found = probe.pages[0].Find(rows[0][0]);
    ASSERT_FALSE(found.empty());
    // #339966 as fractions of 255: 0x33 is 0.2, 0x99 is 0.6 and 0x66 is 0.4.
    EXPECT_EQ(found[0].fill, "0.2 0.6 0.4"); // #339966
}

TEST_F(GenPdfTest, NullValuesGiveEmptyCells)
{
    const int measId = Measurement();
    // A row with only MeasID leaves every value null.
    data.Execute("insert into ReportValue01 (MeasID) values (?)", {db::Variant::Integer(measId)});
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    gen.m_nIfCanChu = 0;
    gen.DrawSystemReport(writer, 0);
    const PdfProbe probe = CloseDrawing(gen, writer);
    const std::string text = AllText(probe);
    EXPECT_NE(text.find(ItemNames[0][0]), std::string::npos);
    // The names and ranges are there; no value and no coloured result word.
    const ItemRange& range = ItemRanges[0][0];
    // The range's low end is formatted with its own number of decimals, followed by " - ".
    EXPECT_NE(text.find(base::FormatFixed(range.low, static_cast<int>(range.decimals)) + " - "), std::string::npos);
    // With no value there is no result word, so nothing may be coloured.
    for (const auto& run : probe.pages[0].runs)
        EXPECT_EQ(run.fill, "0 0 0") << run.text;
}

TEST_F(GenPdfTest, SummaryModesShowTheirColumns)
{
    const int measId = Measurement();
    const db::Variant id = db::Variant::Integer(measId);
    data.Execute("insert into ReportValueAll (MeasID, ReportNo, System, Item, ValueRange, Value, ValueResult, Type) "
                 "values (?, 'R01', '心臓・脳血管', '血液粘度', '60.5 - 70.2', 75.25, '少し注意', 'B')",
                 {id});
    // The second row has null range, value and result, so it can show only its item name.
    data.Execute("insert into ReportValueAll (MeasID, ReportNo, System, Item, ValueRange, Value, ValueResult, Type) "
                 "values (?, 'R01', '心臓・脳血管', '血管弾力', null, null, null, 'B')",
                 {id});
    const auto advice = data.Rows("select Suggest from Product where ReportNo='R01' and Type='B'");
    ASSERT_EQ(advice.size(), 1u);
    struct Case {
        int mode;
        bool values, advice;
    };
    // Mode 1 shows neither values nor advice, mode 2 shows values only and mode 0 shows both.
    for (const Case c : {Case{1, false, false}, Case{2, true, false}, Case{0, true, true}}) {
        SCOPED_TRACE(c.mode);
        GenPdf gen;
        pdf::PdfWriter writer;
        OpenDrawing(gen, writer, measId);
        gen.DrawSummary(writer, c.mode);
        const PdfProbe probe = CloseDrawing(gen, writer);
        const std::string text = AllText(probe);
        EXPECT_NE(text.find(SectionHeaders[5]), std::string::npos);
        EXPECT_NE(text.find(ResultHeaders[5]), std::string::npos);
        EXPECT_EQ(probe.pages[0].Find("心臓・脳").size(), 1u); // once, spanning both rows
        EXPECT_NE(text.find("血管弾力"), std::string::npos);
        EXPECT_EQ(text.find("60.5 - 70.2") != std::string::npos, c.values);
        EXPECT_EQ(text.find("75.25") != std::string::npos, c.values);
        // The first 15 bytes of the stored advice stand for the whole text.
        EXPECT_EQ(text.find(advice[0][0].substr(0, 15)) != std::string::npos, c.advice);
    }
}

TEST_F(GenPdfTest, BodyCompositionBarsScalesAndMarks)
{
    const int measId = Measurement();
    Generate(measId);
    // The stored values are replaced, so the expected bar widths follow from these numbers.
    data.Execute("update ReportValue99 set Value10=205.9, Value14=18.5, Value15=0.85 where MeasID=?",
                 {db::Variant::Integer(measId)});
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    gen.DrawBodyComposition(writer);
    const PdfProbe probe = CloseDrawing(gen, writer);
    std::vector<double> bars;
    for (const auto& page : probe.pages) {
        for (const auto& use : page.imageUses)
            bars.push_back(use.width);
    }
    ASSERT_EQ(bars.size(), 6u);
    // Widths are truncated: 205 × 0.827 = 169.5, which becomes 169.
    EXPECT_EQ(bars[0], 169); // 205 * 0.827
    // 18.5 becomes 180 (whole percent 18, times ten), and 180 × 0.827 = 148.9, which becomes 148.
    EXPECT_EQ(bars[4], 148); // the fat rate counts whole percent times ten: 180 * 0.827
    // (0.85 - 0.65) × 1000 = 200, and 200 × 0.827 = 165.4, which becomes 165.
    EXPECT_EQ(bars[5], 165); // 0.85 is 200 from 0.65
    const std::string text = AllText(probe);
    for (const char* label : {"80%", "125%", "60%", "150%", "200%", "0%", "45%", "0.55", "1.00", "18.5%", "0.85"})
        EXPECT_NE(text.find(label), std::string::npos) << label;
    EXPECT_NE(text.find(" Kg/M2"), std::string::npos);
    EXPECT_NE(text.find(std::string(BodyCompositionTitles[5]) + ":"), std::string::npos);
    // The assessment: the muscle-type and nutrition grids hold one mark per graded row,
    // the balance and symmetry groups two each.
    int marks = 0;
    for (const auto& page : probe.pages) {
        for (const auto& run : page.runs)
            marks += run.text == "#";
    }
    // 1 + 3 from the two grids and 2 + 2 from the two groups: eight "#" marks.
    EXPECT_EQ(marks, 1 + 3 + 2 + 2);
}

TEST_F(GenPdfTest, ScaleTicksAndBmiBandsAreCentredOnceConverted)
{
    const int measId = Measurement();
    Generate(measId);
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    gen.DrawBodyComposition(writer);
    const PdfProbe probe = CloseDrawing(gen, writer);
    const auto words = ConvertedWords(Out("part.pdf"));
    if (!words)
        GTEST_SKIP() << "the font tool, qpdf or poppler-utils is missing";
    // Horizontal centre of a word box.
    auto centre = [](const WordBox& w) { return (w.xMin + w.xMax) / 2; };

    // "~" is a full-width glyph of the converted font: each band stays in the middle of its cell.
    int bands = 0;
    for (const WordBox& word : *words) {
        if (word.text != "18.5~22.9" && word.text != "23~24.9" && word.text != "25~29.9")
            continue;
        ++bands;
        SCOPED_TRACE(word.text);
        // The tool's boxes count y down from the page top, so the midline is turned into the
        // bottom-up y that the rectangles use.
        const double y = 842 - (word.yMin + word.yMax) / 2;
        const PdfProbe::Rect* cell = nullptr;
        // word.page counts from 1.
        for (const auto& rect : probe.pages.at(static_cast<std::size_t>(word.page - 1)).rects) {
            if (rect.x < centre(word) && centre(word) < rect.x + rect.width && rect.y < y && y < rect.y + rect.height)
                cell = &rect;
        }
        ASSERT_NE(cell, nullptr);
        EXPECT_NEAR(centre(word), cell->x + cell->width / 2, 0.5);
    }
    EXPECT_EQ(bands, 3);

    // So is "|": every tick stands over the middle of its label.
    int ticks = 0;
    for (const WordBox& tick : *words) {
        if (tick.text != "|")
            continue;
        ++ticks;
        const WordBox* label = nullptr;
        for (const WordBox& word : *words) {
            if (word.page == tick.page && word.yMin > tick.yMax - 1 && word.yMin < tick.yMax + 20 &&
                (label == nullptr || std::abs(centre(word) - centre(tick)) < std::abs(centre(*label) - centre(tick))))
                label = &word;
        }
        ASSERT_NE(label, nullptr);
        // The label is the nearest word just below the tick, and it must share the tick's centre
        // within half a point.
        EXPECT_NEAR(centre(*label), centre(tick), 0.5) << label->text;
    }
    // Sixty ticks across the body-composition rulers.
    EXPECT_EQ(ticks, 60);
}

TEST_F(GenPdfTest, BodyCompositionWithoutItsRowDrawsNothing)
{
    const int measId = Measurement();
    GenPdf gen;
    pdf::PdfWriter writer;
    OpenDrawing(gen, writer, measId);
    // Without Generate there is no body-composition row for the measurement.
    gen.DrawBodyComposition(writer);
    const PdfProbe probe = CloseDrawing(gen, writer);
    ASSERT_EQ(probe.pages.size(), 1u);
    EXPECT_TRUE(probe.pages[0].runs.empty());
    // Nothing was drawn, and the cursor has not moved from the top.
    EXPECT_DOUBLE_EQ(gen.m_dCursor, gen.m_dTop);
}

TEST(ExamineeBlockTest, FieldsKeepToTheirColumns)
{
    auto fields = [](const std::string& name) -> std::array<std::string, 5> {
        return {"名前: " + name, "性別: 男性", "年齢: 30", "体型: 標準", "測定日時: 2025/06/01 12:00"};
    };
    auto repeated = [](std::size_t n) {
        std::string text;
        for (std::size_t i = 0; i < n; ++i)
            text += "寿";
        return text;
    };
    struct Case {
        const char* name;
        std::string typed;
        std::size_t lines; // distinct baselines
        double nameSize;
    };
    // Worked sizes: "名前: " is three ems, so 16 characters make 19 ems and are set at 205.5/19
    // points to fit that column. 50 characters make 53 ems and are shrunk to the full 495 width.
    const Case cases[] = {
        {"ordinary: two lines in 26 points", "山田 太郎", 2, 12},
        {"16 characters: set smaller in its column", repeated(16), 2, 12 * 205.5 / (19 * 12)},
        {"37 characters: a line of its own", repeated(37), 3, 12},
        {"50 characters: a smaller line of its own", repeated(50), 3, 12 * 495.0 / (53 * 12)},
        {"100 characters: wrapped", repeated(100), 5, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExamineeBlock block(fields(c.typed), 495);
        std::vector<double> baselines;
        for (const auto& text : block.Texts()) {
            // Consecutive texts with the same baseline count as one line.
            if (baselines.empty() || baselines.back() != text.baseline)
                baselines.push_back(text.baseline);
            // No text may be set below the block's minimum size.
            EXPECT_GE(text.size, ExamineeBlock::kMinSize);
        }
        EXPECT_EQ(baselines.size(), c.lines);
        // The first line's ascent at 12 points plus 15.692 points for each further line.
        EXPECT_NEAR(block.Height(), 0.859 * 12 + 15.692 * static_cast<double>(c.lines - 1), 0.001);
        const auto& name = block.Texts().front();
        EXPECT_EQ(name.x, 0);
        EXPECT_NEAR(name.size, c.nameSize, 0.001);
        // The other fields where the section header always had them: sex centred, age and date on the right.
        const auto& texts = block.Texts();
        const auto& date = texts.back();
        // The date field is 26 half-width characters at 6 points each, set flush with the right
        // edge.
        EXPECT_NEAR(date.x, 495 - 26 * 6.0, 0.001); // 26 half-width characters
        EXPECT_NEAR(date.baseline, baselines.back(), 0.001);
        const auto sex = std::find_if(texts.begin(), texts.end(), [](const auto& t) { return t.text == "性別: 男性"; });
        ASSERT_NE(sex, texts.end());
        // "性別: 男性" is five ems, 60 points, centred in 495.
        EXPECT_NEAR(sex->x, (495 - 60) / 2.0, 0.001);
    }
}

// A right-hand field too wide for its column is set smaller and still ends
// at the block's right edge, in both rows.
TEST(ExamineeBlockTest, AShrunkRightFieldStaysFlushRight)
{
    const std::string digits(50, '7');
    struct Case {
        const char* name;
        std::size_t field;
        std::array<std::string, 5> fields;
    };
    // A 20-digit age next to the sex field, and a 50-digit date alone in its row; each is too wide
    // for its column at the normal size.
    const Case cases[] = {
        {"age beside sex", 2, {"名前: 山田", "性別: 男性", "年齢: " + digits.substr(0, 20), "体型: 標準", "測定日時: 2025/06/01"}},
        {"date alone on the right", 4, {"名前: 山田", "性別: 男性", "年齢: 30", "体型: 標準", "測定日時: " + digits}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ExamineeBlock block(c.fields, 495);
        const auto& texts = block.Texts();
        const auto field = std::find_if(texts.begin(), texts.end(),
                                        [&](const auto& t) { return t.text == c.fields[c.field]; });
        ASSERT_NE(field, texts.end());
        EXPECT_LT(field->size, ExamineeBlock::kSize);
        double width = 0;
        for (char32_t ch : pdf::DecodeUtf8(field->text))
            width += pdf::FontMetrics::Width(ch) * field->size / 1000.0;
        EXPECT_NEAR(field->x + width, 495, 0.001);
    }
}

TEST(GenPdfBarTest, BarLengths)
{
    struct Case {
        const char* width;
        bool fatRate;
        int length;
    };
    // Worked cases: 205.9 → 169 and 476 × 0.827 = 393.65 → 393, the cap that much larger input
    // also reaches. Negative, zero, non-numeric input and "1e9" give the minimum of 1.
    const Case cases[] = {
        {"205.9", false, 169}, {"-12", false, 1}, {"0", false, 1},   {"476", false, 393},
        {"1e9", false, 1},     {"abc", false, 1}, {"18.5", true, 148}, {"99999999999", false, 393},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(GenPdf::BarLength(c.width, c.fatRate), c.length);
    }
    // "<br/>" becomes a newline and each "&nbsp;" a blank; an "&nbsp" with no semicolon stays as
    // it is.
    EXPECT_EQ(GenPdf::FlowText("a<br/>&nbsp;&nbsp;b&nbsp"), "a\n  b&nbsp");
}

} // namespace

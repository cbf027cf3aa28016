// The PDF report as a viewer on this machine draws it: its font is named, not
// embedded, and the setup's fontconfig alias gives it the Japanese Gothic font.
#include "app/reports/GenPdf.h"
#include "app/reports/ReportRun.h"
#include "tests/platform/PdfProbe.h"
#include "tests/reports/DataFolder.h"

#include <QImage>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

#include <string>

namespace {

// The advance of each character in text units of the report font: half-width
// characters take half an em, the rest a full em.
struct Cell {
    std::string character;
    double left = 0;
    double width = 0;
};

std::vector<Cell> Cells(const PdfProbe::TextRun& run)
{
    std::vector<Cell> cells;
    double x = run.x;
    for (std::size_t at = 0; at < run.text.size();) {
        const auto lead = static_cast<unsigned char>(run.text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const double width = (lead < 0x80 ? 0.5 : 1.0) * run.size;
        cells.push_back({run.text.substr(at, length), x, width});
        x += width;
        at += length;
    }
    return cells;
}

class PdfRenderTest : public DataFolderTest {};

TEST_F(PdfRenderTest, AViewerDrawsEveryCharacterOfTheTitleAndTheName)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    const int measId = data.AddMeasurement(data.AddExaminee({}), NoonOf(2025, 6, 1));
    ReportRun run;
    run.m_nMeasID = measId;
    ASSERT_EQ(run.Prepare(), 1);
    run.RunWithoutWindow();
    const std::string path = (data.Path() / "report.pdf").string();
    ASSERT_TRUE(WritePdfReport(measId, path));

    // Page 1 at 72 dpi: one pixel per point, the origin at the top.
    const std::string png = (data.Path() / "page").string();
    ASSERT_EQ(RunTool("pdftoppm", {"-r", "72", "-f", "1", "-l", "1", "-singlefile", "-gray", "-png", path, png}), 0);
    const QImage image(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(image.isNull());
    PdfProbe probe;
    ASSERT_TRUE(probe.Load(path));
    ASSERT_FALSE(probe.pages.empty());
    const double pageHeight = 842;

    for (const std::string& needle : {std::string("分析レポート"), std::string("名前: 山田 太郎")}) {
        const auto runs = probe.pages[0].Find(needle);
        ASSERT_EQ(runs.size(), 1u) << needle;
        const PdfProbe::TextRun& line = runs[0];
        // Each character's box, from just below the baseline to the top of a full-height glyph.
        const int top = static_cast<int>(pageHeight - line.y - 0.85 * line.size);
        const int bottom = static_cast<int>(pageHeight - line.y + 0.12 * line.size);
        for (const Cell& cell : Cells(line)) {
            if (cell.character == " ")
                continue;
            int ink = 0;
            for (int y = top; y <= bottom; ++y)
                for (int x = static_cast<int>(cell.left) + 1; x < static_cast<int>(cell.left + cell.width); ++x)
                    ink += image.valid(x, y) && qGray(image.pixel(x, y)) < 128;
            EXPECT_GE(ink, 2) << "no ink for \"" << cell.character << "\" of \"" << line.text << "\"";
        }
    }
}

// Once the font tool has converted it, the report draws a name as it was
// typed: a compatibility ideograph in its own form, not in its unified one,
// and a character the font here has no glyph for as 〓, which a reader then
// finds, in place of an empty box that reads as nothing.
TEST_F(PdfRenderTest, TheConvertedReportDrawsTheNameAsTyped)
{
#ifndef QUILLANE_FONT_TOOL
    GTEST_SKIP() << "the font tool is not part of this build";
#else
    for (const char* tool : {"pdftoppm", "pdftotext"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << "poppler-utils not installed";
    }
    DataFolder::Examinee examinee;
    examinee.name = "\uFA10 塚 令和は㋿";
    const int measId = data.AddMeasurement(data.AddExaminee(examinee), NoonOf(2025, 6, 1));
    const std::string path = (data.Path() / "report.pdf").string();
    ASSERT_TRUE(WritePdfReport(measId, path));
    PdfProbe probe; // the places of the characters, which the conversion keeps
    ASSERT_TRUE(probe.Load(path));
    ASSERT_FALSE(probe.pages.empty());
    const auto runs = probe.pages[0].Find("名前: "); // the first section's
    ASSERT_FALSE(runs.empty());
    std::string out;
    ASSERT_EQ(RunTool(QUILLANE_FONT_TOOL, {path}, &out), 0) << out;

    // A reader takes both forms for the unified one.
    ASSERT_EQ(RunTool("pdftotext", {"-enc", "UTF-8", "-f", "1", "-l", "1", path, "-"}, &out), 0);
    EXPECT_NE(out.find("名前: 塚 塚 令和は〓"), std::string::npos) << out;

    // Page 1 at 144 dpi; the two forms of 塚 are drawn differently.
    const std::string png = (data.Path() / "page").string();
    ASSERT_EQ(RunTool("pdftoppm", {"-r", "144", "-f", "1", "-l", "1", "-singlefile", "-gray", "-png", path, png}), 0);
    const QImage image(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(image.isNull());
    const std::vector<Cell> cells = Cells(runs[0]);
    ASSERT_GE(cells.size(), 7u);
    auto glyph = [&](const Cell& cell) {
        const int top = static_cast<int>(2 * (842 - runs[0].y - 0.859 * runs[0].size));
        return image.copy(static_cast<int>(2 * cell.left), top, static_cast<int>(2 * cell.width),
                          static_cast<int>(2 * runs[0].size));
    };
    EXPECT_EQ(cells[4].character, "\uFA10");
    EXPECT_EQ(cells[6].character, "塚");
    EXPECT_TRUE(glyph(cells[4]) != glyph(cells[6])) << "both forms of 塚 are drawn alike";
#endif
}

} // namespace

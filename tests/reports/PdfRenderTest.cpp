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

} // namespace

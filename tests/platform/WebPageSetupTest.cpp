/*
 * Checks that a chosen paper, orientation and margins are saved to a settings file, read back from
 * it in a later run and applied to printers; that each unreadable saved value falls back to its
 * default; and that a choice which cannot be saved still holds in memory. Each case works in a
 * fresh WebFolder and reads through CurrentPageLayout.
 */
#include "platform/web/PageSetup.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QPrinter>

namespace {

// Every layout here is given in millimetres, the unit the margins below are written in.
QPageLayout Layout(const QPageSize& paper, QPageLayout::Orientation orientation, const QMarginsF& margins)
{
    return QPageLayout(paper, orientation, margins, QPageLayout::Millimeter);
}

// The layout expected when nothing was chosen or the saved one cannot be used.
const QMarginsF kDefaultMargins(19.05, 19.05, 19.05, 19.05);
const QPageLayout kDefault = Layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kDefaultMargins);

// Writes `text` as the whole settings file of `folder`.
void WriteSettingsFile(const WebFolder& folder, const char* text)
{
    // A failed ASSERT here returns only from this helper; the calling test then goes on and reads
    // with no file written.
    QFile file(folder.path(QStringLiteral("settings.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(WebPageSetup, PaperOrientationAndMarginsAreKeptForTheNextRun)
{
    const struct {
        const char* name;
        QPageLayout layout;
    } cases[] = {
        {"A5 landscape", Layout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 12.5, 14, 16))},
        {"B5 portrait", Layout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait, QMarginsF(5, 5, 5, 5))},
        {"letter, no margins", Layout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF())},
        {"custom", Layout(QPageSize(QSizeF(100, 150), QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                          QPageLayout::Landscape, QMarginsF(7.5, 8, 9, 10.25))},
    };
    for (const auto& c : cases) {
        WebFolder first;
        // Nothing chosen yet: A4 portrait with 19.05 mm margins.
        EXPECT_TRUE(web::CurrentPageLayout().isEquivalentTo(kDefault)) << c.name;
        ASSERT_TRUE(web::SetCurrentPageLayout(c.layout)) << c.name;
        EXPECT_TRUE(web::CurrentPageLayout().isEquivalentTo(c.layout)) << c.name;

        // The next run starts with the settings file this one left, and its
        // printers start with what was chosen.
        WebFolder next;
        // The second folder starts from a copy of the first one's settings file, so what
        // CurrentPageLayout returns next comes from that file, as a later run would read it.
        ASSERT_TRUE(QFile::copy(first.path(QStringLiteral("settings.ini")), next.path(QStringLiteral("settings.ini"))));
        const QPageLayout kept = web::CurrentPageLayout();
        EXPECT_TRUE(kept.isEquivalentTo(c.layout)) << c.name << " " << qPrintable(kept.pageSize().name());
        // The page-size id is checked as well, so a named paper that comes back as a custom one of
        // the same size fails.
        EXPECT_EQ(kept.pageSize().id(), c.layout.pageSize().id()) << c.name;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        web::ApplyPageSetup(printer);
        EXPECT_TRUE(printer.pageLayout().isEquivalentTo(c.layout)) << c.name;
        // Orientation is checked on its own, so a layout read back with size and orientation both
        // swapped still fails.
        EXPECT_EQ(printer.pageLayout().orientation(), c.layout.orientation()) << c.name;
    }
}

TEST(WebPageSetup, ValuesThatCannotBeReadGiveTheirDefault)
{
    // Each case writes one settings file and names the layout it must read back. An unknown paper
    // or orientation falls back alone while the rest is kept. Margins that are not numbers, or are
    // negative, fall back one by one, so only the bottom 7 mm stays. An A5 with 100 + 100 mm side
    // margins, wider than its 148 mm width, and a custom paper of 0 or 1e300 mm give the whole
    // default, A4 included.
    const struct {
        const char* name;
        const char* file;
        QPageLayout expected;
    } cases[] = {
        {"unknown paper", "[PageSetup]\npaper=Folio42\norientation=landscape\n",
         Layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, kDefaultMargins)},
        {"custom paper without a size", "[PageSetup]\npaper=Custom\npaper_width=0\npaper_height=100\n", kDefault},
        {"unknown orientation", "[PageSetup]\npaper=A5\norientation=sideways\n",
         Layout(QPageSize(QPageSize::A5), QPageLayout::Portrait, kDefaultMargins)},
        {"margins not numbers or negative", "[PageSetup]\nmargin_left=abc\nmargin_top=-3\nmargin_right=nan\nmargin_bottom=7\n",
         Layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(19.05, 19.05, 19.05, 7))},
        {"margins wider than the paper", "[PageSetup]\npaper=A5\nmargin_left=100\nmargin_right=100\n", kDefault},
        {"huge custom paper", "[PageSetup]\npaper=Custom\npaper_width=1e300\npaper_height=1e300\n", kDefault},
        // A paper under a printer's own name, as earlier versions wrote it: its size tells it.
        {"printer's name of a standard paper", "[PageSetup]\npaper=JISB5\npaper_width=182\npaper_height=257\n",
         Layout(QPageSize(QPageSize::JisB5), QPageLayout::Portrait, kDefaultMargins)},
    };
    for (const auto& c : cases) {
        WebFolder folder;
        WriteSettingsFile(folder, c.file);
        const QPageLayout read = web::CurrentPageLayout();
        EXPECT_TRUE(read.isEquivalentTo(c.expected)) << c.name << " " << qPrintable(read.pageSize().name()) << " "
                                                     << read.margins(QPageLayout::Millimeter).left();
    }
}

TEST(WebPageSetup, AChoiceThatCannotBeSavedStillHoldsForThisRun)
{
    WebFolder folder;
    folder.writeImage(QStringLiteral("file.png"));
    // A file stands where the settings file's folder would be.
    ::setenv("QUILLANE_SETTINGS", qPrintable(folder.path(QStringLiteral("file.png/settings.ini"))), 1);
    const QPageLayout chosen = Layout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10));
    // The failed save is reported as false, yet the next read still gives the chosen layout, so
    // the choice holds for the rest of this run.
    EXPECT_FALSE(web::SetCurrentPageLayout(chosen));
    EXPECT_TRUE(web::CurrentPageLayout().isEquivalentTo(chosen));

    // Once it can be saved again, the file holds what is chosen.
    ::setenv("QUILLANE_SETTINGS", qPrintable(folder.path(QStringLiteral("settings.ini"))), 1);
    // The default differs from the A5 choice still held, so a true result and the read below show
    // that this save took effect.
    EXPECT_TRUE(web::SetCurrentPageLayout(kDefault));
    EXPECT_TRUE(web::CurrentPageLayout().isEquivalentTo(kDefault));
}

} // namespace

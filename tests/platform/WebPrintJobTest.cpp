/*
 * Checks how the print dialog's choices become the options of a print job, how they are read back
 * from a printer, and how a finished PDF is handed to the print server or written to a file, with
 * false on failure.
 */
#include "platform/web/PrintJob.h"
#include "tests/platform/WebTestSupport.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <cups/cups.h>

namespace {

using Options = QList<web::JobOption>;

web::JobOption Option(const char* name, const char* value)
{
    // A job option as a pair of byte strings, name then value.
    return {QByteArray(name), QByteArray(value)};
}

QPageLayout Paper(QPageSize::PageSizeId id, QPageLayout::Orientation orientation = QPageLayout::Portrait)
{
    // Every paper here has 10 mm margins; only its size and orientation vary.
    return QPageLayout(QPageSize(id), orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

TEST(WebPrintJob, ThePrintDialogsChoicesBecomeTheJobsOptions)
{
    // Lists compare in order, so the option order is checked too. Traced: copies appears only
    // above one copy, and Collate only when those copies are collated. DuplexAuto gives the long
    // edge in portrait and the short edge in landscape. Landscape adds an empty-valued "landscape"
    // after sides. The dialog's own options arrive as name, value pairs and are appended last.
    const struct {
        const char* name;
        web::JobChoices choices;
        Options expected;
    } cases[] = {
        {"one copy", {Paper(QPageSize::A4), 1, false, QPrinter::DuplexNone, {}},
         {Option("media", "A4"), Option("sides", "one-sided")}},
        {"collated copies", {Paper(QPageSize::A4), 3, true, QPrinter::DuplexNone, {}},
         {Option("media", "A4"), Option("copies", "3"), Option("Collate", "True"), Option("sides", "one-sided")}},
        {"uncollated copies, long edge", {Paper(QPageSize::Letter), 2, false, QPrinter::DuplexLongSide, {}},
         {Option("media", "Letter"), Option("copies", "2"), Option("sides", "two-sided-long-edge")}},
        {"landscape, short edge", {Paper(QPageSize::A5, QPageLayout::Landscape), 1, false, QPrinter::DuplexShortSide, {}},
         {Option("media", "A5"), Option("sides", "two-sided-short-edge"), Option("landscape", "")}},
        {"two-sided as the pages read, portrait", {Paper(QPageSize::A4), 1, false, QPrinter::DuplexAuto, {}},
         {Option("media", "A4"), Option("sides", "two-sided-long-edge")}},
        {"two-sided as the pages read, landscape",
         {Paper(QPageSize::A4, QPageLayout::Landscape), 1, false, QPrinter::DuplexAuto, {}},
         {Option("media", "A4"), Option("sides", "two-sided-short-edge"), Option("landscape", "")}},
        {"the dialog's printer options",
         {Paper(QPageSize::A4), 1, false, QPrinter::DuplexNone,
          {QStringLiteral("number-up"), QStringLiteral("2"), QStringLiteral("page-set"), QStringLiteral("odd")}},
         {Option("media", "A4"), Option("sides", "one-sided"), Option("number-up", "2"), Option("page-set", "odd")}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(web::JobOptions(c.choices), c.expected) << c.name;

    // What a printer was given is what the job asks for.
    WebApp();
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(Paper(QPageSize::A5, QPageLayout::Landscape));
    printer.setCopyCount(2);
    printer.setCollateCopies(true);
    // A5 landscape with two collated copies, set on a PDF printer, must come back the same through
    // ChoicesOf.
    const web::JobChoices choices = web::ChoicesOf(printer);
    EXPECT_TRUE(choices.layout.isEquivalentTo(Paper(QPageSize::A5, QPageLayout::Landscape)));
    EXPECT_EQ(choices.copies, 2);
    EXPECT_TRUE(choices.collate);
}

TEST(WebPrintJob, AJobThePrintServerDoesNotTakeIsAFailure)
{
    WebFolder folder;
    const QString pdf = folder.path(QStringLiteral("job.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The smallest text that starts and ends like a PDF is enough for a submission to be tried.
    file.write("%PDF-1.4\n%%EOF\n");
    file.close();
    // No print server listens there.
    cupsSetServer(qPrintable(folder.path(QStringLiteral("no-server.sock"))));
    EXPECT_FALSE(web::SubmitPdfJob(pdf, QStringLiteral("office"), QStringLiteral("健康レポート"), {}));
    // nullptr restores the default server of libcups for the tests that follow.
    cupsSetServer(nullptr);
}

TEST(WebPrintJob, PrintingToAFileWritesThePdfThere)
{
    WebFolder folder;
    const QByteArray pdf("%PDF-1.4\n%%EOF\n");
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.path(QStringLiteral("out.pdf")));
    // With an output file name set, DeliverPdf writes the bytes there unchanged, as the comparison
    // below shows.
    ASSERT_TRUE(web::DeliverPdf(pdf, printer));
    QFile out(printer.outputFileName());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_EQ(out.readAll(), pdf);

    // A folder that cannot exist (a file stands in its place) is a failure.
    printer.setOutputFileName(folder.path(QStringLiteral("out.pdf/x.pdf")));
    EXPECT_FALSE(web::DeliverPdf(pdf, printer));
}

} // namespace

/*
 * Sends finished PDF bytes where the print dialog pointed a QPrinter. File output goes through
 * QSaveFile. Otherwise the bytes go to a temporary spool file that is handed to CUPS. ChoicesOf
 * reads the dialog's settings from the printer, and JobOptions turns them into name/value pairs.
 * SubmitPdfJob builds the CUPS option list from those pairs and prints the file.
 */
#include "platform/web/PrintJob.h"

#include <QDir>
#include <QPageLayout>
#include <QPrintEngine>
#include <QPrinter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QtDebug>

#include <cups/cups.h>

#include <memory>

namespace web {
namespace {

// Where the print dialog keeps the printer options of its own pages (pages
// per sheet, page set, banners, job priority ...) on a CUPS printer's engine:
// a list of names and values, one after the other.
constexpr auto kDialogJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

QByteArray Sides(QPrinter::DuplexMode duplex, QPageLayout::Orientation orientation)
{
    // Maps the duplex mode to the values of the CUPS "sides" option.
    switch (duplex) {
    case QPrinter::DuplexLongSide: return "two-sided-long-edge";
    case QPrinter::DuplexShortSide: return "two-sided-short-edge";
    case QPrinter::DuplexAuto:
        // Pages read the same way on both sides of the sheet.
        return orientation == QPageLayout::Landscape ? "two-sided-short-edge" : "two-sided-long-edge";
    case QPrinter::DuplexNone: break;
    }
    return "one-sided";
}

// Carries the option count because cupsFreeOptions needs it along with the list.
struct OptionsDeleter {
    int count = 0;
    void operator()(cups_option_t* options) const { cupsFreeOptions(count, options); }
};

} // namespace

JobChoices ChoicesOf(const QPrinter& printer)
{
    JobChoices choices;
    choices.layout = printer.pageLayout();
    choices.copies = printer.copyCount();
    choices.collate = printer.collateCopies();
    choices.duplex = printer.duplex();
    // Without an engine, printerOptions stays empty.
    if (QPrintEngine* engine = printer.printEngine())
        choices.printerOptions = engine->property(kDialogJobOptions).toStringList();
    return choices;
}

QList<JobOption> JobOptions(const JobChoices& choices)
{
    QList<JobOption> options;
    auto add = [&options](const QByteArray& name, const QByteArray& value) { options.append(JobOption(name, value)); };
    const QPageLayout::Orientation orientation = choices.layout.orientation();
    // The page size's key names the paper, for example "A4".
    add("media", choices.layout.pageSize().key().toUtf8());
    // A single copy sends no count, and collation is sent only when there are copies to collate.
    if (choices.copies > 1) {
        add("copies", QByteArray::number(choices.copies));
        if (choices.collate)
            add("Collate", "True");
    }
    add("sides", Sides(choices.duplex, orientation));
    // "landscape" is sent as a name with an empty value.
    if (orientation == QPageLayout::Landscape)
        add("landscape", QByteArray());
    // Entries are read in pairs, and an unpaired trailing name is dropped: 5 entries give two
    // options.
    for (qsizetype i = 0; i + 1 < choices.printerOptions.size(); i += 2)
        add(choices.printerOptions.at(i).toUtf8(), choices.printerOptions.at(i + 1).toUtf8());
    return options;
}

bool SubmitPdfJob(const QString& path, const QString& printerName, const QString& title,
                  const QList<JobOption>& options)
{
    // The server knows a printer by its name; an instance only names a set of options.
    const QByteArray name = printerName.section(QLatin1Char('/'), 0, 0).toUtf8();
    if (name.isEmpty())
        return false;
    cups_option_t* list = nullptr;
    int count = 0;
    for (const JobOption& option : options)
        count = cupsAddOption(option.first.constData(), option.second.constData(), count, &list);
    const std::unique_ptr<cups_option_t, OptionsDeleter> owner(list, OptionsDeleter{count});
    const int job = cupsPrintFile(name.constData(), QFile::encodeName(path).constData(), title.toUtf8().constData(),
                                  count, list);
    // CUPS gives a job id above 0 on success.
    if (job <= 0) {
        qWarning("Printing to %s failed: %s", name.constData(), cupsLastErrorString());
        return false;
    }
    return true;
}

bool DeliverPdf(const QByteArray& pdf, const QPrinter& printer)
{
    const QString target = printer.outputFileName();
    // An output file name means file output, even for the native format; PdfFormat without a name
    // writes nothing.
    if (printer.outputFormat() == QPrinter::PdfFormat || !target.isEmpty()) {
        if (target.isEmpty())
            return false;
        QSaveFile file(target);
        return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    }
    // The spool file is removed when this function returns, after cupsPrintFile has sent it.
    QTemporaryFile spool(QDir::tempPath() + QStringLiteral("/quillane-print-XXXXXX.pdf"));
    // flush puts the bytes in the file before CUPS reads it by name.
    if (!spool.open() || spool.write(pdf) != pdf.size() || !spool.flush())
        return false;
    return SubmitPdfJob(spool.fileName(), printer.printerName(), printer.docName(), JobOptions(ChoicesOf(printer)));
}

} // namespace web

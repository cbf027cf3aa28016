#pragma once
#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QPair>
#include <QPrinter>
#include <QString>
#include <QStringList>

namespace web {

// A print job option as the print server takes it: name and value.
using JobOption = QPair<QByteArray, QByteArray>;

// What the print dialog chose on a printer that matters to a job of
// ready-made PDF pages. Page ranges are not among them: the pages not chosen
// are already left out of the PDF.
struct JobChoices {
    QPageLayout layout;
    int copies = 1;
    bool collate = false;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    // The dialog's own printer options (pages per sheet, page set, banners,
    // job priority ...): names and values, one after the other.
    QStringList printerOptions;
};
JobChoices ChoicesOf(const QPrinter& printer);

// The job's options: paper, copies and their collation, one- or two-sided
// printing, landscape, then the dialog's printer options.
QList<JobOption> JobOptions(const JobChoices& choices);

// Hands the PDF file at `path` to the print server as one job named `title`
// for the printer `printerName` ("name" or "name/instance"). False when the
// server did not take it: none reachable, no such printer, a refused job.
bool SubmitPdfJob(const QString& path, const QString& printerName, const QString& title,
                  const QList<JobOption>& options);

// Puts finished PDF pages out where `printer` was sent by the print dialog:
// into its output file when it prints to a file (the file is replaced as one
// step), else to its printer through the print server with the options chosen. False
// when nothing was printed or written.
bool DeliverPdf(const QByteArray& pdf, const QPrinter& printer);

} // namespace web

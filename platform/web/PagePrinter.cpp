/*
 * Prints a PDF as pictures. QPdfDocument renders each chosen page onto a white image at no more
 * than the capped resolution. Each image is scaled to fill the printer's whole sheet.
 * DrawPageBands then writes the header and footer into the margins of the layout that was read
 * before full-page mode was set.
 */
#include "platform/web/PagePrinter.h"

#include "platform/web/PageBands.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace web {
namespace {

// One PDF page as an opaque picture: the renderer leaves the paper transparent.
QImage RenderOnWhite(QPdfDocument& document, int page, int dpi)
{
    const QSizeF points = document.pagePointSize(page);
    // An A4 page of 595 × 842 points at 96 dpi gives 793 × 1123 pixels; the max with 1 keeps a
    // tiny page from becoming an empty image.
    const QSize size(std::max(1, static_cast<int>(std::lround(points.width() * dpi / 72.0))),
                     std::max(1, static_cast<int>(std::lround(points.height() * dpi / 72.0))));
    QImage sheet(size, QImage::Format_RGB888);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, document.render(page, size));
    return sheet;
}

} // namespace

bool PrintPdfPages(const QByteArray& pdf, QPrinter& printer, const QString& header,
                   const QString& footer, PageFacts facts, int imageDpi)
{
    QBuffer buffer;
    buffer.setData(pdf);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    QPdfDocument document;
    document.load(&buffer);
    if (document.status() != QPdfDocument::Status::Ready || document.pageCount() <= 0)
        return false;

    QList<int> pages;
    for (int i = 0; i < document.pageCount(); ++i) {
        // With no page range chosen, every page prints. Range numbers start at 1, while
        // QPdfDocument pages start at 0.
        if (printer.printRange() != QPrinter::PageRange || printer.pageRanges().contains(i + 1))
            pages.append(i);
    }
    if (pages.isEmpty())
        return false;

    // Margins are read before the printer is switched to drawing on the whole sheet.
    const QPageLayout layout = printer.pageLayout();
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    // The sheet is in printer dots from the corner of the paper, since full-page mode puts the
    // origin there.
    const QRectF sheet(QPointF(0, 0), layout.fullRectPoints().size() * (printer.resolution() / 72.0));
    // A 600-dpi printer with imageDpi 96 renders at 96; an imageDpi of 0 or less is treated as 1.
    const int dpi = std::clamp(printer.resolution(), 1, std::max(1, imageDpi));

    facts.pageCount = document.pageCount();
    bool first = true;
    for (int page : pages) {
        if (!first && !printer.newPage())
            return false;
        first = false;
        painter.drawImage(sheet, RenderOnWhite(document, page, dpi));
        // Page numbers shown start at 1.
        facts.page = page + 1;
        DrawPageBands(painter, layout, printer.resolution(), header, footer, facts);
    }
    return painter.end();
}

} // namespace web

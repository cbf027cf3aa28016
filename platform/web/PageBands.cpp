/*
 * Draws a page's header and footer with the painter's unit set to dots. The layout's sheet size
 * and margins are in points, so they are scaled by the dpi. Each band is expanded by
 * ExpandPageCodes and then drawn in three aligned parts.
 */
#include "platform/web/PageBands.h"

#include <QFont>
#include <QPageLayout>
#include <QPainter>

namespace web {
namespace {

constexpr double kBandPointSize = 9.0;

void DrawBand(QPainter& painter, const QRectF& area, const PageBand& band)
{
    // Each part gets the whole band rectangle, and only its alignment flag places it;
    // TextSingleLine keeps a line break in a title or address from wrapping.
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, band.left);
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, band.center);
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, band.right);
}

} // namespace

void DrawPageBands(QPainter& painter, const QPageLayout& layout, int dpi, const QString& header,
                   const QString& footer, const PageFacts& facts)
{
    // At 300 dpi the scale is 300 / 72 ≈ 4.17, so a 595-point A4 width becomes about 2479 dots.
    const double scale = dpi / 72.0;
    const QRectF sheet(QPointF(0, 0), layout.fullRectPoints().size() * scale);
    const QMarginsF margins = layout.marginsPoints() * scale;
    const QRectF headerArea(margins.left(), 0, sheet.width() - margins.left() - margins.right(), margins.top());
    const QRectF footerArea(margins.left(), sheet.height() - margins.bottom(), headerArea.width(), margins.bottom());

    QFont font = painter.font();
    // Only the size changes: the band keeps the painter's font family, and the painter is left
    // with the smaller font afterwards.
    font.setPointSizeF(kBandPointSize);
    painter.setFont(font);
    DrawBand(painter, headerArea, ExpandPageCodes(header, facts));
    DrawBand(painter, footerArea, ExpandPageCodes(footer, facts));
}

} // namespace web

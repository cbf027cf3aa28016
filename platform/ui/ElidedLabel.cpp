/*
 * Draws the label's text on one line, cut to the width of its contents rectangle. The shown text
 * is worked out again from text() each time the label paints or is asked, so it follows any resize
 * or font change. The tooltip handler compares the shown text with the one-line text to decide
 * whether to offer the whole text.
 */
#include "platform/ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QRegularExpression>
#include <QStyle>
#include <QToolTip>

QString ElidedLabel::OneLine() const
{
    // "\r\n" is tried before a single CR or LF, so a CR LF pair becomes one space rather than two.
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n]"));
    return text().replace(breaks, QStringLiteral(" "));
}

QString ElidedLabel::ShownText() const
{
    // elidedText returns the one-line text unchanged when it fits this width; otherwise it cuts it
    // on the right and adds "…".
    return fontMetrics().elidedText(OneLine(), Qt::ElideRight, contentsRect().width());
}

bool ElidedLabel::IsElided() const
{
    return ShownText() != OneLine();
}

QSize ElidedLabel::minimumSizeHint() const
{
    // As narrow as "…": a layout need not make room for the whole text.
    return QSize(fontMetrics().horizontalAdvance(QChar(0x2026)), fontMetrics().height());
}

bool ElidedLabel::event(QEvent* event)
{
    // A tooltip set on the label takes precedence and goes through QLabel as usual.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (IsElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, contentsRect(), static_cast<int>(align | Qt::TextSingleLine), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

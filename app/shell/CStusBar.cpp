/*
 * Draws a fixed-height strip holding one grey, left-aligned label with the product line. The label
 * is stretched over the whole strip on each resize.
 */
#include "app/shell/CStusBar.h"

#include "platform/ui/Controls.h"

#include <QLabel>

CStusBar::CStusBar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(kHeight);
    setAutoFillBackground(true);
    m_text = new QLabel(QStringLiteral("Tolvaro  健康スクリーニングシステム"), this);
    ui::SetControlId(m_text, 1032);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The text starts 6 pixels in from the left edge.
    m_text->setIndent(6);
    QPalette palette = m_text->palette();
    palette.setColor(QPalette::WindowText, ui::FromColorref(0x808080));
    m_text->setPalette(palette);
}

void CStusBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_text->setGeometry(0, 0, width(), height());
}

#include "app/shell/CTabTitle.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"

#include <QPainter>

CTabTitle::CTabTitle(QWidget* parent) : QLabel(parent) {}

void CTabTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();

    // Background: a light-blue fill, a white frame, a pale line under the top
    // edge; the outline below and beside it falls outside the control.
    painter.fillRect(rect(), ui::FromColorref(0xFFB684));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ui::FromColorref(0xFFFFFF), 0));
    painter.drawRect(0, 0, w - 1, h - 1);
    painter.setPen(QPen(ui::FromColorref(0xF9DFCE), 0));
    painter.drawRect(-1, 1, w + 1, h - 1);
    painter.setPen(QPen(ui::FromColorref(0x696969), 0));
    painter.drawLine(-1, h, w, h);

    painter.setFont(ui::FontWithHeight(font(), 20, 700));
    painter.setPen(ui::FromColorref(0xFFFFFF));
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip, text());
}

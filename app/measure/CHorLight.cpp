#include "app/measure/CHorLight.h"

#include "platform/ui/Controls.h"

#include <QPainter>

#include <algorithm>

namespace {
const QColor kBackground(0, 0, 0);
const QColor kUnlit = ui::FromColorref(0x005500);
const QColor kLit = ui::FromColorref(0x00FF00);
} // namespace

CHorLight::CHorLight(QWidget* parent, int count)
    : QWidget(parent), m_nCount(count), m_lit(static_cast<std::size_t>(std::max(count, 0)), false)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(sizeHint());
}

QSize CHorLight::sizeHint() const
{
    return QSize(kSegmentWidth * m_nCount + 2, kHeight);
}

void CHorLight::DrawSegments()
{
    std::fill(m_lit.begin(), m_lit.end(), false);
    update();
}

void CHorLight::LightSegment(int c)
{
    if (c < 1 || c > m_nCount)
        return;
    m_lit[static_cast<std::size_t>(c - 1)] = true;
    update();
}

bool CHorLight::IsLit(int c) const
{
    return c >= 1 && c <= m_nCount && m_lit[static_cast<std::size_t>(c - 1)];
}

int CHorLight::LitCount() const
{
    return static_cast<int>(std::count(m_lit.begin(), m_lit.end(), true));
}

void CHorLight::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Black over (0, 0) to (5N + 2, 24), right and bottom edges excluded. Segment j
    // is the rectangle (5j + 1, 1) to (5j + 6, 23) outlined in black: its fill shows
    // inside the outline, 3 pixels from x = 5j + 2 and 20 pixels from y = 2.
    painter.fillRect(QRect(0, 0, kSegmentWidth * m_nCount + 2, kHeight), kBackground);
    for (int j = 0; j < m_nCount; ++j)
        painter.fillRect(QRect(kSegmentWidth * j + 2, 2, 3, 20), m_lit[static_cast<std::size_t>(j)] ? kLit : kUnlit);
}

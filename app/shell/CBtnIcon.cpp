#include "app/shell/CBtnIcon.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"

#include <QMouseEvent>
#include <QPainter>

CBtnIcon::CBtnIcon(QWidget* parent) : QPushButton(parent)
{
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
}

void CBtnIcon::paintEvent(QPaintEvent*)
{
    // The background is not erased: what the owner painted shows where no bitmap is drawn.
    QPainter painter(this);
    DrawItem(painter);
}

void CBtnIcon::DrawItem(QPainter& painter)
{
    // Drawn disabled only when the button itself is disabled: a whole window that
    // is disabled (the command bar during a scan) keeps its look.
    const bool disabled = testAttribute(Qt::WA_ForceDisabled);
    int bitmap = 0;
    QIcon icon;
    QColor textColor;
    if (disabled) {
        bitmap = m_nBmpDisabled;
        icon = m_hIconDisabled;
        textColor = ui::FromColorref(0xB4B4B4);
    } else {
        if (isDown() && m_nBmpPressed != 0) {
            bitmap = m_nBmpPressed;
        } else {
            bitmap = m_nBmpNormal;
            if (m_bHover && m_nBmpHover != 0)
                bitmap = m_nBmpHover;
        }
        icon = m_hIcon;
        textColor = ui::FromColorref(0x333333);
    }

    const QRect item = rect();
    const QPixmap pixmap = ui::LoadBitmap(bitmap);
    if (!pixmap.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawPixmap(item, pixmap);
    }

    QRect textRect = item;
    if (!icon.isNull()) {
        if (m_nIconMode == 0) {
            icon.paint(&painter, QRect(10, (item.height() - 32) / 2, 32, 32));
            textRect.setLeft(textRect.left() + 42);
        } else if (m_nIconMode == 1) {
            const QRect iconRect((item.width() - 32) / 2, (item.height() - 48) / 2, 32, 32);
            icon.paint(&painter, iconRect);
            // The caption goes under the icon: centred in the whole button it would cover the icon.
            textRect.setTop(iconRect.bottom() + 1);
        }
    }

    const QString caption = text();
    if (!caption.isEmpty()) {
        painter.setPen(textColor);
        painter.setFont(font());
        // "&" marks a mnemonic, as in the dialog templates ("印刷(&P)").
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, caption);
    }
}

void CBtnIcon::mouseMoveEvent(QMouseEvent* event)
{
    QPushButton::mouseMoveEvent(event);
    // With the button held from elsewhere, hover does not begin.
    if ((event->buttons() & Qt::LeftButton) && !m_bHover)
        return;
    if (rect().contains(event->position().toPoint())) {
        if (m_bHover)
            return;
        m_bHover = 1;
        update();
    } else if (m_bHover) {
        m_bHover = 0;
        update();
    }
}

void CBtnIcon::leaveEvent(QEvent* event)
{
    if (m_bHover) {
        m_bHover = 0;
        update();
    }
    QPushButton::leaveEvent(event);
}

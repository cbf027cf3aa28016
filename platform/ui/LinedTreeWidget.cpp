#include "platform/ui/LinedTreeWidget.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

const QColor kLineColour(0xA0, 0xA0, 0xA0);
const QColor kBoxColour(0x80, 0x80, 0x80);
constexpr int kBoxSide = 9; // odd, so that the sign sits in its middle

void DrawBox(QPainter& painter, int cx, int cy, bool open)
{
    const int half = kBoxSide / 2;
    const QRect box(cx - half, cy - half, kBoxSide - 1, kBoxSide - 1);
    painter.setPen(QPen(kBoxColour, 0));
    painter.setBrush(Qt::white);
    painter.drawRect(box);
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(cx - 2, cy, cx + 2, cy);
    if (!open)
        painter.drawLine(cx, cy - 2, cx, cy + 2);
}

} // namespace

LinedTreeWidget::LinedTreeWidget(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setRootIsDecorated(true);
    // The one column is as wide as its widest text; a narrower tree scrolls.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

bool LinedTreeWidget::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QTreeWidget::viewportEvent(event);
    auto* help = static_cast<QHelpEvent*>(event);
    const QModelIndex index = indexAt(help->pos());
    // The item's icon and text, not its whole cell, which is as wide as the widest text.
    const QRect item(visualRect(index).topLeft(), sizeHintForIndex(index));
    if (index.isValid() && !viewport()->rect().contains(item))
        QToolTip::showText(help->globalPos(), index.data(Qt::DisplayRole).toString(), viewport(), item);
    else
        QToolTip::hideText();
    return true;
}

void LinedTreeWidget::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const
{
    const int indent = indentation();
    if (indent <= 0)
        return;
    painter->save();
    QPen dotted(kLineColour, 0, Qt::DotLine);
    // One column of `indent` pixels per level, the item's own at the right,
    // then its parent's, and so on to the root.
    int left = rect.right() + 1 - indent;
    for (QModelIndex level = index; level.isValid() && level != rootIndex(); level = level.parent(), left -= indent) {
        const int cx = left + indent / 2;
        const int cy = rect.top() + rect.height() / 2;
        const bool followed = level.siblingAtRow(level.row() + 1).isValid();
        painter->setPen(dotted);
        if (level != index) {
            // An ancestor's line passes by when a sibling of the ancestor follows.
            if (followed)
                painter->drawLine(cx, rect.top(), cx, rect.bottom());
            continue;
        }
        // Up to the item above, except for the very first one; down when a sibling follows.
        const bool first = level.row() == 0 && level.parent() == rootIndex();
        if (!first)
            painter->drawLine(cx, rect.top(), cx, cy);
        if (followed)
            painter->drawLine(cx, cy, cx, rect.bottom());
        painter->drawLine(cx, cy, left + indent - 1, cy);
        if (model()->hasChildren(level))
            DrawBox(*painter, cx, cy, isExpanded(level));
    }
    painter->restore();
}

#include "app/shell/CChildList.h"

#include "platform/ui/Controls.h"

#include <QHeaderView>
#include <QTreeWidget>

CChildList::CChildList(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    m_tree = new QTreeWidget(this);
    ui::SetControlId(m_tree, kTreeId);
    m_tree->setHeaderHidden(true);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setRootIsDecorated(true);
}

int CChildList::ItemData(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kItemDataRole).toInt() : 0;
}

void CChildList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_tree->setGeometry(14, 10, 236, height() - 130);
}

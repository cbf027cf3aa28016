#pragma once
#include <QWidget>

class QTreeWidget;
class QTreeWidgetItem;

// The list page: the tree of groups with their examinees.
class CChildList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTreeId = 1011;
    // Where a tree item keeps its item data (GroupID of a group, ExamerID of an examinee).
    static constexpr int kItemDataRole = Qt::UserRole;

    explicit CChildList(QWidget* parent = nullptr);

    static int ItemData(const QTreeWidgetItem* item);

    QTreeWidget* m_tree = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

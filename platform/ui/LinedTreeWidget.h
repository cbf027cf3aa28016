#pragma once
#include <QTreeWidget>

// A tree drawn as the desktop's classic tree control: dotted lines join each
// item to its parent and siblings, root items included, and an item with
// children has a small box with "+" or "−" to open or close it. Item texts are
// never cut short: the tree scrolls sideways instead, and an item that reaches
// past the tree's edge shows its whole text as a tooltip.
class LinedTreeWidget : public QTreeWidget {
    Q_OBJECT
public:
    explicit LinedTreeWidget(QWidget* parent = nullptr);

protected:
    bool viewportEvent(QEvent* event) override;
    void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;
};

#pragma once
#include <QIcon>
#include <QPushButton>

class QPainter;

// A push button painted from bitmaps chosen by its state, with an optional
// icon and hover tracking. Its owner sets the members right after creating it.
class CBtnIcon : public QPushButton {
    Q_OBJECT
public:
    explicit CBtnIcon(QWidget* parent = nullptr);

    int m_nIconMode = 0; // 0 icon at the left, 1 icon above the text
    int m_bHover = 0;
    QIcon m_hIcon;
    QIcon m_hIconDisabled;
    int m_nBmpNormal = 0;
    int m_nBmpHover = 0;   // 0: the normal bitmap
    int m_nBmpPressed = 0; // 0: the normal or hover bitmap
    int m_nBmpDisabled = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void DrawItem(QPainter& painter);
};

#pragma once
#include <QWidget>

class QLabel;

// The status strip at the bottom of the frame: one grey maker line (static 1032).
class CStusBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 21;
    explicit CStusBar(QWidget* parent = nullptr);

    QLabel* m_text = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

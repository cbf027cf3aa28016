#pragma once
#include <QLabel>

// A section caption: a light-blue framed bar with bold white centred text.
class CTabTitle : public QLabel {
    Q_OBJECT
public:
    explicit CTabTitle(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

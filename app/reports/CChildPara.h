#pragma once
#include <QWidget>

// The comparison page: two measurements of one examinee side by side.
class CChildPara : public QWidget {
    Q_OBJECT
public:
    explicit CChildPara(QWidget* parent = nullptr);
};

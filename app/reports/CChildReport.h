#pragma once
#include <QWidget>

// The report page: the reports of one measurement.
class CChildReport : public QWidget {
    Q_OBJECT
public:
    explicit CChildReport(QWidget* parent = nullptr);
};

#pragma once
#include <QDateEdit>

// A date entry that is one stop in its window's tab order, as the desktop's
// date pickers are: Tab and Backtab leave the whole field, while the arrow
// keys, and a part typed full, move between year, month and day inside it.
// (A plain QDateEdit spends one Tab on each part, so a value typed after a
// Tab lands in the month instead of the next entry.)
class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};

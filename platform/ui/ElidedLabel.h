#pragma once
#include <QLabel>

// A label that shows its text on one line, whatever line breaks the text
// holds (they show as spaces), cut short with "…" where it is wider than the
// label; the whole text then shows as its tooltip. text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // What the label shows now.
    QString ShownText() const;
    bool IsElided() const;

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString OneLine() const;
};

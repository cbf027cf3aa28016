#pragma once
#include <QTranslator>

namespace ui {

// The program's own catalogue for texts of Qt's print, printer-properties and
// page-setup dialogs that Qt's Japanese catalogue leaves in English. It
// answers only for those texts; installed after Qt's catalogues, it is asked
// first, and every other text still goes to Qt's.
class QtDialogTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override;
};

} // namespace ui

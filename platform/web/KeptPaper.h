#pragma once
#include <QObject>
#include <QPageSize>

class QPrinter;

namespace web {

// Qt's print, printer-properties and page-setup dialogs put a print server's
// printer on that printer's own default paper when they open, whatever paper
// it was given, and hand that paper back on OK. While one of these lives, the
// paper chosen holds: each of those dialogs opens on it (where the printer
// has it), a paper chosen in one and confirmed with OK becomes the paper kept,
// and Restore gives a printer the paper kept.
class KeptPaper : public QObject {
public:
    explicit KeptPaper(const QPageSize& paper);

    // Gives `printer` the paper kept, when it has another. After a custom
    // size was confirmed in a dialog, nothing: that one stays as chosen.
    void Restore(QPrinter& printer) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPageSize m_paper; // invalid after a custom size was confirmed
};

} // namespace web

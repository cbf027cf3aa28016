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
    ~KeptPaper() override;

    // Invalid after a custom size was confirmed: that one stays as chosen.
    QPageSize paper() const { return m_paper; }
    // Gives `printer` the paper kept, when it has another.
    void Restore(QPrinter& printer) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPageSize m_paper;
};

} // namespace web

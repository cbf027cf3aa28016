#include "platform/web/KeptPaper.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QPrinter>

#include <functional>

namespace web {
namespace {

// The paper list of Qt's page-setup page in its page-setup and
// printer-properties dialogs; not one of a dialog opened from `watched`.
QComboBox* PaperList(QObject* watched)
{
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog)
        return nullptr;
    for (QComboBox* list : dialog->findChildren<QComboBox*>(QStringLiteral("pageSizeCombo"))) {
        if (list->window() == dialog)
            return list;
    }
    return nullptr;
}

QPageSize PaperAt(const QComboBox* list, int index)
{
    return qvariant_cast<QPageSize>(list->itemData(index));
}

// Where `list` holds `paper`: under the same name first (a printer may list
// one size under two names), then as the same standard paper, then as the
// same size; -1 when it does not.
int IndexOf(const QComboBox* list, const QPageSize& paper)
{
    const std::function<bool(const QPageSize&)> tests[] = {
        [&](const QPageSize& p) { return p.key() == paper.key(); },
        [&](const QPageSize& p) { return paper.id() != QPageSize::Custom && p.id() == paper.id(); },
        [&](const QPageSize& p) { return p.isEquivalentTo(paper); },
    };
    for (const auto& same : tests) {
        for (int i = 0; i < list->count(); ++i) {
            if (const QPageSize p = PaperAt(list, i); p.isValid() && same(p))
                return i;
        }
    }
    return -1;
}

} // namespace

KeptPaper::KeptPaper(const QPageSize& paper)
    : m_paper(paper)
{
    qApp->installEventFilter(this);
}

void KeptPaper::Restore(QPrinter& printer) const
{
    if (m_paper.isValid() && !printer.pageLayout().pageSize().isEquivalentTo(m_paper))
        printer.setPageSize(m_paper);
}

bool KeptPaper::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::Show && type != QEvent::Hide)
        return false;
    QComboBox* list = PaperList(watched);
    if (!list)
        return false;
    const auto* dialog = static_cast<QDialog*>(watched);
    if (type == QEvent::Hide && dialog->result() == QDialog::Accepted) {
        m_paper = PaperAt(list, list->currentIndex());
        return false;
    }
    // Opened, or closed without OK after going back to the printer's own paper.
    if (const int index = IndexOf(list, m_paper); index >= 0)
        list->setCurrentIndex(index);
    return false;
}

} // namespace web

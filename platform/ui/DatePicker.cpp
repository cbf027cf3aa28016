#include "platform/ui/DatePicker.h"

#include <QKeyEvent>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent) {}

bool DatePicker::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl or Alt with Tab is the window's business, as for any widget.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const bool backward =
                key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if (backward || key->key() == Qt::Key_Tab) {
                // The widget's own handler, not the date edit's, which would step to the next part.
                QWidget::focusNextPrevChild(!backward);
                return true;
            }
        }
    }
    return QDateEdit::event(event);
}

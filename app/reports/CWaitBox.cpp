/*
 * A frameless, fixed-size "please wait" box that the user cannot close. Enter, Esc, reject and
 * close events are swallowed or ignored. Its owner ends it from OnTimer: a worker calls PostTimer,
 * which queues the start of a single-shot QTimer onto the box's thread, and the timeout calls
 * OnTimer with the id posted last.
 */
#include "app/reports/CWaitBox.h"

#include "platform/ui/Controls.h"
#include "platform/ui/Fonts.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

namespace {
// Dialog units of the dialog font (13-pixel Gothic: 7 x 13 pixel base units).
int DluX(int units) { return units * 7 / 4; }
// For example, the default box is DluX(247) = 432 by DluY(37) = 60 pixels.
int DluY(int units) { return units * 13 / 8; }
} // namespace

CWaitBox::CWaitBox(QWidget* parent)
    : CWaitBox(parent, QSize(DluX(247), DluY(37)), QRect(DluX(21), DluY(13) - 3, DluX(215), DluY(8) + 6), kTextId)
{
}

CWaitBox::CWaitBox(QWidget* parent, QSize size, QRect textRect, int textId)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFont(ui::DialogFont());
    setFixedSize(size);
    // No caption: a raised frame stands for the modal border.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame->setLineWidth(1);
    // The frame is sized once, which works because the box's size is fixed.
    frame->setGeometry(rect());

    auto* text = new QLabel(QStringLiteral("処理中です。お待ちください...."), this);
    ui::SetControlId(text, textId);
    text->setGeometry(textRect);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTimer(m_nTimerId); });
}

void CWaitBox::PostTimer(int id, int periodMs)
{
    // The start is queued because a QTimer must be started on its own thread, and PostTimer may be
    // called from a worker.
    QMetaObject::invokeMethod(
        this,
        [this, id, periodMs] {
            m_nTimerId = id;
            m_timer->start(periodMs);
        },
        Qt::QueuedConnection);
}

void CWaitBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys are consumed, so QDialog never turns them into accept or reject.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CWaitBox::closeEvent(QCloseEvent* event)
{
    // A window-manager close is refused; only the owner's accept ends the box.
    event->ignore();
}

void CWaitBox::reject()
{
    // Esc lands here; only the owner's timer ends the box.
}

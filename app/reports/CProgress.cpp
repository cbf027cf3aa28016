#include "app/reports/CProgress.h"

#include "platform/base/Messages.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {
std::atomic<bool> g_paced{true};
constexpr int kDoneTimerMs = 50;
} // namespace

CProgress::CProgress(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setFixedSize(500, 88);
    // No caption: a raised frame stands for the box's border.
    auto* frame = new QFrame(this);
    frame->setFrameStyle(QFrame::Box | QFrame::Raised);
    frame->setLineWidth(1);
    frame->setGeometry(rect());

    auto* picture = new QLabel(this);
    picture->setGeometry(40, 24, 44, 39);
    picture->setScaledContents(true);
    picture->setPixmap(ui::LoadBitmap(111));

    auto* text = new QLabel(QStringLiteral("処理中です。お待ちください...."), this);
    ui::SetControlId(text, 1184);
    text->setGeometry(103, 14, 376, 20);

    m_progress = new QProgressBar(this);
    ui::SetControlId(m_progress, kProgressId);
    m_progress->setGeometry(103, 39, 348, 23);
    m_progress->setTextVisible(false);

    m_timer = new QTimer(this);
    m_timer->setInterval(kDoneTimerMs);
    connect(m_timer, &QTimer::timeout, this, &CProgress::OnTimer);
}

CProgress::~CProgress()
{
    JoinWorker();
}

void CProgress::SetPacing(bool paced)
{
    g_paced = paced;
}

int CProgress::exec()
{
    if (!OnInitDialog())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool CProgress::OnInitDialog()
{
    m_run.m_nMeasID = m_nMeasID;
    if (m_run.Prepare() == 0) {
        base::ShowMessage("System Error");
        setResult(QDialog::Rejected);
        return false;
    }
    m_progress->setRange(0, kRange);
    m_progress->setValue(0);
    m_bDone = false;
    const bool paced = g_paced;
    // The worker never touches a widget: it posts each step and its end to the box.
    m_worker = std::thread([this, paced] {
        m_run.Run(
            [this] {
                QMetaObject::invokeMethod(
                    this, [this] { m_progress->setValue(m_progress->value() + kStep); }, Qt::QueuedConnection);
            },
            !paced);
        m_bDone = true;
        QMetaObject::invokeMethod(this, [this] { m_timer->start(); }, Qt::QueuedConnection);
    });
    return true;
}

void CProgress::OnTimer()
{
    m_timer->stop();
    JoinWorker();
    accept();
}

void CProgress::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

void CProgress::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void CProgress::closeEvent(QCloseEvent* event)
{
    // Only the end of the run closes the box.
    event->ignore();
}

void CProgress::reject()
{
    // Esc and the window manager's close both land here; the run cannot be stopped.
}

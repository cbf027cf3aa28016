/*
 * A wait box with a picture and a progress bar. exec() prepares a ReportRun for m_nMeasID and runs
 * it on a worker thread. Each step queues a 2-point advance of the bar on the GUI thread, and the
 * end posts the timer whose OnTimer joins the worker and accepts.
 */
#include "app/reports/CProgress.h"

#include "platform/base/Messages.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Resources.h"

#include <QLabel>
#include <QProgressBar>

#include <atomic>

namespace {
// Pacing is shared by every box and is atomic because SetPacing can run on any thread. Each run
// reads it once at its start.
std::atomic<bool> g_paced{true};
constexpr int kDoneTimer = 1;
constexpr int kDoneTimerMs = 50;
constexpr int kTextId = 1184;
} // namespace

CProgress::CProgress(QWidget* parent) : CWaitBox(parent, QSize(500, 88), QRect(103, 14, 376, 20), kTextId)
{
    auto* picture = new QLabel(this);
    picture->setGeometry(40, 24, 44, 39);
    picture->setScaledContents(true);
    picture->setPixmap(ui::LoadBitmap(111));

    m_progress = new QProgressBar(this);
    ui::SetControlId(m_progress, kProgressId);
    m_progress->setGeometry(103, 39, 348, 23);
    m_progress->setTextVisible(false);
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
    // 45 steps of 2 fill the 0-90 range. Any further steps leave the bar full, since QProgressBar
    // ignores values outside its range.
    m_progress->setRange(0, kRange);
    m_progress->setValue(0);
    // The value is copied here, so a later SetPacing leaves a run already started unchanged.
    const bool paced = g_paced;
    // The worker never touches a widget: it posts each step and its end to the box.
    m_worker = std::thread([this, paced] {
        m_run.Run(
            [this] {
                QMetaObject::invokeMethod(
                    this, [this] { m_progress->setValue(m_progress->value() + kStep); }, Qt::QueuedConnection);
            },
            !paced);
        PostTimer(kDoneTimer, kDoneTimerMs);
    });
    return true;
}

void CProgress::OnTimer(int)
{
    JoinWorker();
    accept();
}

void CProgress::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

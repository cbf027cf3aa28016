/*
 * Backs up the database into a zip file on a worker thread while the UI thread polls it. OK asks
 * for a path. StartBackup greys out both buttons, starts a 10 ms timer and launches
 * BackupThreadProc. The worker stores its success flag and refusal reason before raising m_bDone.
 * OnTimer moves the bar one step per tick up to step 20, then waits for m_bDone, joins the worker
 * and reports the result. While the worker runs, reject and close are ignored, and the destructor
 * joins the worker before the dialog goes.
 */
#include "app/shell/CDlgBackup.h"

#include "app/shell/DatabaseBackup.h"
#include "app/shell/ProgressDialogLayout.h"
#include "platform/base/Messages.h"
#include "platform/base/SaveGuard.h"
#include "platform/base/StringTable.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
constexpr int kIdsBackupDone = 61242;   // "バックアップ完了!"
constexpr int kIdsBackupFiles = 61261;  // "バックアップファイル"
constexpr int kIdsHint = 61263;         // "ヒント"
constexpr int kIdsBackupFailed = 61290; // the backup could not be written
constexpr int kIdsRegisterDamaged = 61302;
constexpr int kIdsNotBackedUp = 61321; // after the sentence that the password does not open the database
// One step per 10 ms tick over 20 steps means the bar takes at least about 200 ms to fill, however
// fast the backup is.
constexpr int kTickMs = 10;
constexpr int kLastStep = 20;
} // namespace

CDlgBackup::CDlgBackup(QWidget* parent) : QDialog(parent)
{
    OnInitDialog();
}

CDlgBackup::~CDlgBackup()
{
    // The worker holds a pointer to this dialog, so it must end before destruction. Destroying a
    // joinable std::thread would also call std::terminate.
    m_timer.stop();
    JoinWorker();
}

void CDlgBackup::OnInitDialog()
{
    const ProgressDialogControls c = BuildProgressDialog(*this, QStringLiteral("バックアップ"),
                                                         QStringLiteral("バックアップ開始"), {110, 1203, 1198, 1104});
    m_progress = c.progress;
    m_stPercent = c.percent;
    m_stCaption = c.caption;
    m_btnOk = c.ok;
    m_btnCancel = c.cancel;
    m_fontCaption = ui::FontWithHeight(font(), 22, 700);
    m_stCaption->setFont(m_fontCaption);

    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &CDlgBackup::OnTimer);
    connect(m_btnOk, &QPushButton::clicked, this, &CDlgBackup::OnBnClickedOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &CDlgBackup::reject);
}

QString CDlgBackup::ChooseZipPath()
{
    const QString filter = ui::LoadText(kIdsBackupFiles) + QStringLiteral(" (*.zip)");
    const QString proposed = QDir::current().filePath(QStringLiteral("Backup.zip"));
    return FileDialog::SaveFileName(this, QStringLiteral("名前を付けて保存"), proposed, filter);
}

void CDlgBackup::OnBnClickedOk()
{
    if (m_bRunning)
        return;
    const QString path = ChooseZipPath();
    // Cancelling the file dialog closes the backup dialog too. m_bRunning is still false here, so
    // reject goes through.
    if (path.isEmpty()) {
        reject();
        return;
    }
    StartBackup(path);
}

void CDlgBackup::StartBackup(const QString& path)
{
    // The database itself is never a backup's target; the dialog stays for another name.
    if (m_bRunning || !base::SaveTargetAllowed(QFile::encodeName(path).toStdString()))
        return;
    // Set before the thread starts, so a second OK, Cancel and the close box are ignored from now
    // on.
    m_bRunning = true;
    m_btnOk->setEnabled(false);
    m_btnCancel->setEnabled(false);
    m_timer.start();
    m_strPath = path.toStdString();
    // m_strPath is assigned before the thread is created, so the worker reads the finished path.
    m_worker = std::thread(BackupThreadProc, this);
}

int CDlgBackup::BackupThreadProc(CDlgBackup* dlg)
{
    BackupRefusal refused = BackupRefusal::None;
    dlg->m_bSucceeded = BackupDatabaseZip(dlg->m_strPath, &refused);
    dlg->m_refused = refused;
    // Stored last. Once OnTimer sees m_bDone, m_bSucceeded and m_refused already hold their final
    // values.
    dlg->m_bDone = 1;
    return 0;
}

void CDlgBackup::OnTimer()
{
    const int pos = m_progress->value();
    // The label shows the value read before this tick's step, so it trails the bar by one tick.
    m_stPercent->setText(ProgressPercent(pos));
    if (pos < kLastStep) {
        m_progress->setValue(pos + 1);
        return;
    }
    // With the bar full, the timer keeps firing every 10 ms and returns here until the worker has
    // finished.
    if (!m_bDone)
        return;
    m_timer.stop();
    JoinWorker();
    // Cleared before the result boxes, so the dialog can be closed again.
    m_bRunning = false;
    if (m_bSucceeded) {
        ui::MessageBoxById(kIdsBackupDone, kIdsHint, base::MbOk | base::MbIconInformation);
        accept();
    } else {
        switch (m_refused.load()) {
        case BackupRefusal::Damaged:
            ui::MessageBoxById(kIdsRegisterDamaged, 0, base::MbOk | base::MbIconError);
            break;
        case BackupRefusal::Unopenable:
            base::ShowMessage(UnopenableMessage(res::LoadString(kIdsNotBackedUp)), {}, base::MbOk | base::MbIconError);
            break;
        case BackupRefusal::None:
            ui::MessageBoxById(kIdsBackupFailed, 0, base::MbOk | base::MbIconError);
            break;
        }
        QDialog::reject();
    }
}

void CDlgBackup::reject()
{
    // While a backup runs, Cancel, Escape and any other call to reject are all swallowed.
    if (!m_bRunning)
        QDialog::reject();
}

void CDlgBackup::closeEvent(QCloseEvent* event)
{
    if (m_bRunning)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void CDlgBackup::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

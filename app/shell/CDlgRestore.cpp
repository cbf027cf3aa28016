/*
 * Restores the database from a backup zip in two worker steps, driven by one timer. OK reads the
 * mode controls and a path. StartRestore greys out every control and starts
 * RestoreUnzipThreadProc, which extracts into a temporary file and, for a replace, checks whether
 * the register opens. At kExtracted, OnTimer joins that worker and reports a failed extraction or
 * asks for confirmation, then starts RestoreMergeThreadProc on a slower tick. At kMerged it fills
 * the bar, shows the outcome and either emits restored and accepts, or rejects. Each worker writes
 * its result fields before it advances m_nState.
 */
#include "app/shell/CDlgRestore.h"

#include "app/shell/DatabaseBackup.h"
#include "app/shell/ProgressDialogLayout.h"
#include "app/shell/RestoreMerge.h"
#include "platform/base/Messages.h"
#include "platform/base/StringTable.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MessageBoxes.h"
#include "platform/ui/Resources.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace {
constexpr int kIdsReplaceQuestion = 61246; // "データベースが置き換えられます。続行しますか?"
constexpr int kIdsRestoreDone = 61247;
constexpr int kIdsQuestion = 61259;        // "質問"
constexpr int kIdsChooseMode = 61260;      // "復元モードを選択してください。"
constexpr int kIdsBackupFiles = 61261;     // "バックアップファイル"
constexpr int kIdsHint = 61263;            // "ヒント"
constexpr int kIdsArchiveUnreadable = 61291;
constexpr int kIdsRestoreFailed = 61292;
constexpr int kIdsRestoredOverDamaged = 61300; // with where the damaged file was kept
constexpr int kIdsMergeIntoDamaged = 61301;
constexpr int kIdsTempUnwritable = 61303;      // with the temporary folder
constexpr int kIdsEngineFilesKept = 61304;     // with where the journal files went
constexpr int kIdsSettingsKept = 61305;
constexpr int kIdsSettingsFromBackup = 61306;
// After the sentence that the configured password does not open the register:
constexpr int kIdsMergeRefused = 61322;
constexpr int kIdsReplaceUnopenable = 61323; // a question, with where the register will be kept
constexpr int kIdsRestoredOverUnopenable = 61324; // with where the register was kept
// Extraction ticks every 10 ms and moves the bar only to step 6. The merge ticks every 50 ms and
// carries the bar on toward 20 while it runs.
constexpr int kExtractTickMs = 10;
constexpr int kMergeTickMs = 50;
constexpr int kExtractSteps = 6;
constexpr int kLastStep = 20;
} // namespace

CDlgRestore::CDlgRestore(QWidget* parent) : QDialog(parent)
{
    OnInitDialog();
}

CDlgRestore::~CDlgRestore()
{
    m_timer.stop();
    JoinWorker();
}

void CDlgRestore::OnInitDialog()
{
    auto* modes = new QGroupBox(this);
    m_btnMerge = new QRadioButton(QStringLiteral("現在のデータベースとのマージ"), modes);
    ui::SetControlId(m_btnMerge, 1200);
    m_btnMergeSameName = new QCheckBox(QStringLiteral("同じグループと同じ名前のデータをマージする"), modes);
    ui::SetControlId(m_btnMergeSameName, 1202);
    m_btnOverwrite = new QRadioButton(QStringLiteral("現在のデータベースへのカバレッジ"), modes);
    ui::SetControlId(m_btnOverwrite, 1201);
    auto* modeLayout = new QVBoxLayout(modes);
    modeLayout->addWidget(m_btnMerge);
    modeLayout->addWidget(m_btnMergeSameName);
    modeLayout->addWidget(m_btnOverwrite);

    const ProgressDialogControls c =
        BuildProgressDialog(*this, QStringLiteral("復元"), QStringLiteral("復元開始"), {114, 1204, 1199, 1105}, modes);
    m_progress = c.progress;
    m_stPercent = c.percent;
    m_stCaption = c.caption;
    m_btnOk = c.ok;
    m_btnCancel = c.cancel;

    // The same-name tick starts checked and greyed out, and only choosing merge enables it.
    // Neither radio button is checked here.
    m_btnMergeSameName->setChecked(true);
    m_btnMergeSameName->setEnabled(false);
    m_fontCaption = ui::FontWithHeight(font(), 22, 700);
    m_stCaption->setFont(m_fontCaption);

    connect(&m_timer, &QTimer::timeout, this, &CDlgRestore::OnTimer);
    connect(m_btnMerge, &QRadioButton::clicked, this, &CDlgRestore::OnBnClickedMerge);
    connect(m_btnOverwrite, &QRadioButton::clicked, this, &CDlgRestore::OnBnClickedOverwrite);
    connect(m_btnOk, &QPushButton::clicked, this, &CDlgRestore::OnBnClickedOk);
    connect(m_btnCancel, &QPushButton::clicked, this, &CDlgRestore::reject);
}

void CDlgRestore::OnBnClickedMerge()
{
    m_btnMergeSameName->setEnabled(true);
}

void CDlgRestore::OnBnClickedOverwrite()
{
    // The tick stays and still counts.
    m_btnMergeSameName->setEnabled(false);
}

QString CDlgRestore::ChooseZipPath()
{
    const QString filter = ui::LoadText(kIdsBackupFiles) + QStringLiteral(" (*.zip)");
    const QString proposed = QDir::current().filePath(QStringLiteral("Backup.zip"));
    return FileDialog::OpenFileName(this, QStringLiteral("開く"), proposed, filter);
}

void CDlgRestore::OnBnClickedOk()
{
    if (m_bRunning)
        return;
    // Copied into plain ints on the UI thread. The workers read these copies, never the widgets.
    m_bMerge = m_btnMerge->isChecked() ? 1 : 0;
    m_bOverwrite = m_btnOverwrite->isChecked() ? 1 : 0;
    m_bMergeSameName = m_btnMergeSameName->isChecked() ? 1 : 0;
    // When the dialog has just opened and neither mode is chosen, this shows the choose-mode
    // message and leaves the dialog as it is.
    if (!m_bMerge && !m_bOverwrite) {
        ui::MessageBoxById(kIdsChooseMode);
        return;
    }
    const QString path = ChooseZipPath();
    if (path.isEmpty()) {
        // Cancelling the file dialog closes the restore dialog as well.
        reject();
        return;
    }
    StartRestore(path);
}

void CDlgRestore::StartRestore(const QString& path)
{
    if (m_bRunning)
        return;
    m_bRunning = true;
    m_btnOk->setEnabled(false);
    m_btnCancel->setEnabled(false);
    m_btnMerge->setEnabled(false);
    m_btnOverwrite->setEnabled(false);
    m_btnMergeSameName->setEnabled(false);
    // Fixed before the first worker starts. Extraction, the merge and RemoveTempFile all use this
    // same path.
    m_strTempFile = RestoreTempFilePath();
    m_timer.start(kExtractTickMs);
    m_strZipPath = path.toStdString();
    m_worker = std::thread(RestoreUnzipThreadProc, this);
}

int CDlgRestore::RestoreUnzipThreadProc(CDlgRestore* dlg)
{
    bool unwritable = false;
    dlg->m_bExtracted = RestoreDatabaseZip(dlg->m_strZipPath, dlg->m_strTempFile, kMaxRestoreBytes, &unwritable);
    dlg->m_bTempUnwritable = unwritable;
    // Checked only after a good extraction in replace mode. For a merge the flag stays false, so
    // AskToReplace asks the plain question.
    dlg->m_bUnopenable = dlg->m_bExtracted && dlg->m_bOverwrite && RegisterUnopenable();
    // Stored last. Once OnTimer sees kExtracted, the three flags above are final.
    dlg->m_nState = kExtracted;
    return 0;
}

int CDlgRestore::RestoreMergeThreadProc(CDlgRestore* dlg)
{
    // m_strKeepAs stays empty unless the operator agreed to it in AskToReplace.
    dlg->m_outcome = RestoreMerge(dlg->m_strTempFile, dlg->m_bOverwrite != 0, dlg->m_bMergeSameName != 0, dlg->m_strKeepAs);
    dlg->m_nState = kMerged;
    return 0;
}

void CDlgRestore::OnTimer()
{
    const int pos = m_progress->value();
    m_stPercent->setText(ProgressPercent(pos));
    // Until step 6 nothing else happens, so even an instant extraction is handled only after six
    // ticks.
    if (pos < kExtractSteps) {
        m_progress->setValue(pos + 1);
        return;
    }
    switch (m_nState.load()) {
    case kExtracting:
        return;
    case kExtracted:
        // The finished worker must be joined before m_worker takes a new thread, because assigning
        // to a joinable std::thread calls std::terminate. The stopped timer also keeps ticks from
        // re-entering here while the message boxes below are open.
        Stop();
        if (!m_bExtracted) {
            // The temporary file is removed on every path that ends without a merge.
            RemoveTempFile();
            // A good backup must not be taken for a bad one because the temporary folder is full or closed.
            if (m_bTempUnwritable)
                base::ShowMessage(res::LoadString(kIdsTempUnwritable, RestoreTempFolder()), {}, base::MbOk | base::MbIconError);
            else
                ui::MessageBoxById(kIdsArchiveUnreadable, 0, base::MbOk | base::MbIconError);
            QDialog::reject();
            return;
        }
        if (!AskToReplace()) {
            RemoveTempFile();
            QDialog::reject();
            return;
        }
        // Set again so that closing stays refused during the merge.
        m_bRunning = true;
        m_nState = kMerging;
        m_timer.start(kMergeTickMs);
        m_worker = std::thread(RestoreMergeThreadProc, this);
        return;
    case kMerging:
        // The bar creeps up to step 20 and stays there until the merge ends.
        if (pos < kLastStep)
            m_progress->setValue(pos + 1);
        return;
    // Reached at kMerged, after the second worker has stored m_outcome.
    default:
        // Bar and label jump to full, however far the ticks had carried them.
        m_progress->setValue(kLastStep);
        m_stPercent->setText(ProgressPercent(kLastStep));
        Stop();
        ShowOutcome();
        if (m_outcome) {
            // Emitted before accept, so receivers act while the dialog is still open.
            emit restored();
            accept();
        } else {
            QDialog::reject();
        }
        return;
    }
}

// Whether the operator wants the restore to go on. Over a register that the
// configured password does not open, the question says so and names the
// file the register will be kept as.
bool CDlgRestore::AskToReplace()
{
    const unsigned flags = base::MbYesNo | base::MbIconQuestion;
    if (!m_bUnopenable)
        return ui::MessageBoxById(kIdsReplaceQuestion, kIdsQuestion, flags) == base::IdYes;
    const std::string keepAs = UnopenableAsideName();
    std::error_code ec;
    // On failure the error_code overload returns an empty path instead of throwing, and the
    // message then names no location.
    const std::string shown = std::filesystem::absolute(keepAs, ec).string();
    if (base::ShowMessage(UnopenableMessage(res::LoadString(kIdsReplaceUnopenable, shown)), res::LoadString(kIdsQuestion),
                          flags) != base::IdYes)
        return false;
    // Kept only on yes. The merge worker receives it through m_strKeepAs.
    m_strKeepAs = keepAs;
    return true;
}

void CDlgRestore::ShowOutcome() const
{
    using Result = RestoreOutcome::Result;
    switch (m_outcome.result) {
    case Result::Restored:
        ui::MessageBoxById(kIdsRestoreDone, kIdsHint, base::MbOk | base::MbIconInformation);
        return;
    case Result::RestoredOverDamaged:
    case Result::RestoredOverUnopenable: {
        // Where everything of the old register went, and whose settings are in force, a paragraph each.
        const int kept =
            m_outcome.result == Result::RestoredOverDamaged ? kIdsRestoredOverDamaged : kIdsRestoredOverUnopenable;
        // If the outcome kept nothing aside, the text opens with the plain restore-done message
        // instead of the location.
        std::string text = m_outcome.keptAside.empty() ? res::LoadString(kIdsRestoreDone)
                                                       : res::LoadString(kept, m_outcome.keptAside);
        if (!m_outcome.keptEngineFiles.empty()) {
            std::string files;
            for (const std::string& file : m_outcome.keptEngineFiles)
                files += (files.empty() ? "" : "\r\n") + file;
            text += "\r\n\r\n" + res::LoadString(kIdsEngineFilesKept, files);
        }
        text += "\r\n\r\n" + res::LoadString(m_outcome.settingsFromBackup ? kIdsSettingsFromBackup : kIdsSettingsKept);
        base::ShowMessage(text, res::LoadString(kIdsHint), base::MbOk | base::MbIconInformation);
        return;
    }
    case Result::RegisterUnopenable:
        // A replace gets the restore-failed text and a merge gets the refusal text, each wrapped
        // in the unopenable-register sentence.
        base::ShowMessage(UnopenableMessage(res::LoadString(m_bOverwrite ? kIdsRestoreFailed : kIdsMergeRefused)), {},
                          base::MbOk | base::MbIconError);
        return;
    case Result::RegisterDamaged:
        ui::MessageBoxById(kIdsMergeIntoDamaged, 0, base::MbOk | base::MbIconError);
        return;
    case Result::Failed: {
        std::string text = res::LoadString(kIdsRestoreFailed);
        // The worker's detail, when it gave one, goes on its own line under the failure text.
        if (!m_outcome.detail.empty())
            text += "\r\n" + m_outcome.detail;
        base::ShowMessage(text, {}, base::MbOk | base::MbIconError);
        return;
    }
    }
}

// Ends the current step: the timer stops and the worker is gone.
void CDlgRestore::Stop()
{
    m_timer.stop();
    JoinWorker();
    // Cleared so that reject and close work again once the step is over.
    m_bRunning = false;
}

void CDlgRestore::RemoveTempFile() const
{
    RemoveRestoreTempFile(m_strTempFile);
}

void CDlgRestore::reject()
{
    // While a worker runs, Cancel, Escape and any other call to reject are all swallowed.
    if (!m_bRunning)
        QDialog::reject();
}

void CDlgRestore::closeEvent(QCloseEvent* event)
{
    if (m_bRunning)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void CDlgRestore::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}

#pragma once
#include "app/shell/DatabaseBackup.h"

#include <QDialog>
#include <QFont>
#include <QTimer>

#include <atomic>
#include <string>
#include <thread>

class QLabel;
class QProgressBar;
class QPushButton;

// The backup dialog: asks for a zip file, writes the database into it on a
// worker thread while a timer fills the progress bar in twenty steps, then
// tells how it went. It cannot be closed while the worker runs.
class CDlgBackup : public QDialog {
    Q_OBJECT
public:
    explicit CDlgBackup(QWidget* parent = nullptr);
    ~CDlgBackup() override;

    QProgressBar* m_progress = nullptr; // 1104
    QLabel* m_stPercent = nullptr;      // 1198
    QLabel* m_stCaption = nullptr;      // 1203
    QFont m_fontCaption;
    std::atomic<int> m_bDone{0};                               // set by the worker when it ends
    std::atomic<bool> m_bSucceeded{false};                     // the worker's result, written before m_bDone
    std::atomic<BackupRefusal> m_refused{BackupRefusal::None}; // likewise: why the database was refused
    std::string m_strPath;                                     // the chosen zip file (UTF-8)

    void OnBnClickedOk();
    void OnTimer();
    // Starts the backup into path, as confirming the file dialog does. The
    // database file itself is refused with a message, and the dialog stays.
    void StartBackup(const QString& path);
    bool IsRunning() const { return m_bRunning; }

    static int BackupThreadProc(CDlgBackup* dlg);

public slots:
    void reject() override;

protected:
    // The save-as file dialog; empty when the operator cancels.
    virtual QString ChooseZipPath();
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    void JoinWorker();

    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QTimer m_timer; // timer 100
    std::thread m_worker;
    bool m_bRunning = false;
};

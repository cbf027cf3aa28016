#pragma once
#include "app/shell/RestoreMerge.h"

#include <QDialog>
#include <QFont>
#include <QTimer>

#include <atomic>
#include <string>
#include <thread>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

// The restore dialog: the operator picks a mode (merge into the current data,
// or replace it) and a backup zip; a first worker extracts the backup's
// database into a temporary file, the operator confirms, and a second worker
// carries it into "Data.dll". A timer steps the progress bar and moves from
// one worker to the next. It cannot be closed while a worker runs.
class CDlgRestore : public QDialog {
    Q_OBJECT
public:
    // m_nState
    enum State { kExtracting = 0, kExtracted = 1, kMerging = 2, kMerged = 3 };

    explicit CDlgRestore(QWidget* parent = nullptr);
    ~CDlgRestore() override;

    QProgressBar* m_progress = nullptr;    // 1105
    QLabel* m_stPercent = nullptr;         // 1199
    QLabel* m_stCaption = nullptr;         // 1204
    QRadioButton* m_btnMerge = nullptr;    // 1200
    QRadioButton* m_btnOverwrite = nullptr; // 1201
    QCheckBox* m_btnMergeSameName = nullptr; // 1202
    QFont m_fontCaption;
    std::atomic<int> m_nState{kExtracting};
    std::atomic<bool> m_bExtracted{false};     // written by the first worker before state 1
    std::atomic<bool> m_bTempUnwritable{false}; // likewise: the extraction could not write its file
    std::atomic<bool> m_bUnopenable{false};     // likewise: a replace would go over a register the password does not open
    RestoreOutcome m_outcome;                   // written by the second worker before state 3
    int m_bMerge = 0;
    int m_bOverwrite = 0;
    int m_bMergeSameName = 0;
    std::string m_strTempFile; // UTF-8
    std::string m_strZipPath;  // UTF-8
    std::string m_strKeepAs;   // where the operator agreed such a register is kept; empty: not agreed

    void OnBnClickedMerge();
    void OnBnClickedOverwrite();
    void OnBnClickedOk();
    void OnTimer();
    // Starts the restore from path with the modes read from the controls, as
    // confirming the file dialog does.
    void StartRestore(const QString& path);
    bool IsRunning() const { return m_bRunning; }

    static int RestoreUnzipThreadProc(CDlgRestore* dlg);
    static int RestoreMergeThreadProc(CDlgRestore* dlg);

public slots:
    void reject() override;

signals:
    // The database was restored: the main window goes to its home screen and
    // the list page rebuilds its tree with no examinee shown.
    void restored();

protected:
    // The open-file dialog; empty when the operator cancels.
    virtual QString ChooseZipPath();
    void closeEvent(QCloseEvent* event) override;

private:
    void OnInitDialog();
    bool AskToReplace();
    void JoinWorker();
    void RemoveTempFile() const;
    void ShowOutcome() const;
    void Stop();

    QPushButton* m_btnOk = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QTimer m_timer; // timer 100
    std::thread m_worker;
    bool m_bRunning = false;
};

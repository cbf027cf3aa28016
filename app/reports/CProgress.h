#pragma once
#include "app/reports/ReportRun.h"

#include <QDialog>

#include <atomic>
#include <thread>

class QProgressBar;
class QTimer;

// The wait box of report generation: a caption-less box with a progress bar
// while a worker thread runs the generation of one measurement's pages.
// exec() returns Accepted when every page is written, Rejected when the run
// could not start (the box then never shows). Enter and Esc do nothing and
// the box cannot be closed by hand; it closes itself when the run is done.
class CProgress : public QDialog {
    Q_OBJECT
public:
    static constexpr int kProgressId = 1126;
    static constexpr int kRange = 90;
    static constexpr int kStep = 2;

    explicit CProgress(QWidget* parent = nullptr);
    ~CProgress() override;

    int exec() override;

    // Tests switch the pauses between steps off for every box made afterwards.
    static void SetPacing(bool paced);

    int m_nMeasID = 0;
    ReportRun m_run; // the engine; the worker owns it while it runs
    QProgressBar* m_progress = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override;

private:
    // Prepares the run and starts the worker; false when the run cannot start.
    bool OnInitDialog();
    void OnTimer();
    void JoinWorker();

    std::thread m_worker;
    std::atomic<bool> m_bDone{false};
    QTimer* m_timer = nullptr;
};

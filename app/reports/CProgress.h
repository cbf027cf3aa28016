#pragma once
#include "app/reports/CWaitBox.h"
#include "app/reports/ReportRun.h"

#include <thread>

class QProgressBar;

// The wait box of report generation: the caption-less wait box with a
// picture and a progress bar while a worker thread runs the generation of
// one measurement's pages. exec() returns Accepted when every page is
// written, Rejected when the run could not start (the box then never shows).
// Enter and Esc do nothing and the box cannot be closed by hand; it closes
// itself when the run is done.
class CProgress : public CWaitBox {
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
    void OnTimer(int id) override;

private:
    // Prepares the run and starts the worker; false when the run cannot start.
    bool OnInitDialog();
    void JoinWorker();

    std::thread m_worker;
};

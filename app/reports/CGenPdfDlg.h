#pragma once
#include "app/reports/CWaitBox.h"
#include "app/reports/GenPdf.h"

#include <string>
#include <thread>

// The wait box of the PDF report: while it shows, a worker writes the PDF of
// m_nMeasID to m_strPath (used as given) through the GenPdf engine; then the
// box closes itself. The opener sets both members and runs exec(), whose
// result it need not look at: Accepted once the worker ran (whether or not
// the document was complete; failures were shown), Rejected when the
// measurement's header could not be loaded ("System Error", no worker).
class CGenPdfDlg : public CWaitBox {
    Q_OBJECT
public:
    static constexpr int kDoneTimer = 100;
    static constexpr int kDonePeriodMs = 50;

    explicit CGenPdfDlg(QWidget* parent = nullptr);
    ~CGenPdfDlg() override;

    int exec() override;

    std::string m_strPath;
    int m_nMeasID = 0;

    // Whether the last run wrote the whole document.
    bool Generated() const { return m_bGenerated; }

protected:
    void OnTimer(int id) override;

private:
    bool OnInitDialog();
    void JoinWorker();

    GenPdf m_pdf; // the worker owns it while it runs
    std::thread m_worker;
    bool m_bGenerated = false; // written by the worker, read after the join
};

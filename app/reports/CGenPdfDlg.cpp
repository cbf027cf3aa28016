/*
 * Runs GenPdf on a worker thread while the wait box shows; the worker posts the box's timer, and
 * OnTimer joins it and accepts.
 */
#include "app/reports/CGenPdfDlg.h"

CGenPdfDlg::CGenPdfDlg(QWidget* parent) : CWaitBox(parent) {}

CGenPdfDlg::~CGenPdfDlg()
{
    // The join keeps the worker from outliving m_pdf and the box.
    JoinWorker();
}

int CGenPdfDlg::exec()
{
    if (!OnInitDialog())
        return QDialog::Rejected;
    return QDialog::exec();
}

bool CGenPdfDlg::OnInitDialog()
{
    // Any earlier run is joined before m_pdf is replaced by a fresh engine.
    JoinWorker();
    m_bGenerated = false;
    m_pdf = GenPdf();
    m_pdf.m_nMeasID = m_nMeasID;
    m_pdf.m_strPath = m_strPath;
    // Loads the header ("System Error" when it cannot) and the mark mode.
    if (!m_pdf.Prepare()) {
        setResult(QDialog::Rejected);
        return false;
    }
    m_worker = std::thread([this] {
        m_bGenerated = m_pdf.GeneratePdf();
        PostTimer(kDoneTimer, kDonePeriodMs);
    });
    return true;
}

void CGenPdfDlg::OnTimer(int)
{
    JoinWorker();
    accept();
}

void CGenPdfDlg::JoinWorker()
{
    if (m_worker.joinable())
        m_worker.join();
}
